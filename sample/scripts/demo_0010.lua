-- The opening cut-scene of a new game: the protagonist wakes on the town's
-- crossroads, wonders where this is, and is asked whether to go toward the
-- light; they walk a few steps east, the camera looks ahead to the shrine,
-- where the darkness gathers, and comes back; the spot they reached is where
-- a death in the town starts over, and the game is the player's.
Include("sample_common")

-- Where the walk toward the light ends: the town's restart point.
demo_0010_walk_to_x = 896
demo_0010_walk_to_y = 512

function demo_0010()
  -- From the first step the minimap marks where the protagonist has been.
  VwGameDataSetFlag(1, sample_flag_minimap_marks)
  local player = sample_put_protagonist(768, 512)
  -- The camera is the cut-scene's, on the crossroads, until it hands it on.
  VwMapSetViewTargetCharacterMode(0)
  VwMapSetCenterScroll(768, 512)
  -- The new game starts on black: the town fades in as they wake.
  VwDrawSetFade(0, 0, 0, 0, 60)
  Wait(30)

  -- The message frame holds both texts and goes once the question is answered.
  VwDrawSetWindowView(1)
  local w = VwDrawPutText(0, 160, VW_TEXT_DISP_Y, 0, -1, 2, VwDrawGetString(110), VwDrawGetString(111))
  Wait(90)
  VwDrawCloseMessage(w)
  Wait(10)

  w = VwDrawPutText(0, 160, VW_TEXT_DISP_Y, 0, -1, 1, VwDrawGetString(112))
  local q = VwDrawPutQuestion(0, 480, 300, 0, 2, VwDrawGetString(200), VwDrawGetString(201))
  sample_answer(q)
  VwDrawCloseMessage(w)
  VwDrawSetWindowView(0)
  Wait(10)

  demo_0010_walk_toward_the_light(player)
  demo_0010_look_at_the_shrine()
  VwMapSetRestartPoint(demo_0010_walk_to_x, demo_0010_walk_to_y)
  sample_follow_protagonist(player)
  -- The town's region cut-scenes wait for the game to be the player's.
  sample_arm_demos()
end

-- Two seconds of the walk east along the crossroads, then standing still.
function demo_0010_walk_toward_the_light(player)
  VwCharacterSetCurrentId(VW_CHARACTER_TYPE_PLAYER, player)
  VwCharacterSetDirection(6)
  VwCharacterSetAnimation(3)
  local x, y = VwCharacterGetPosition()
  VwCharacterMove(demo_0010_walk_to_x - x, demo_0010_walk_to_y - y, 60)
  Wait(60)
  VwCharacterSetAnimation(1)
  VwCharacterResetCurrentId()
end

-- A linear pan of two seconds to the shrine; while the camera holds there
-- the darkness fades in over its trodden earth; then two seconds back to
-- where the protagonist stands.
function demo_0010_look_at_the_shrine()
  VwMapSetCameraMoveMode(1)
  VwMapSetCameraMoveFrame(60)
  VwMapSetCenterScroll(1152, 384)
  Wait(70)
  sample_darken_shrine(0)
  VwMapSetFadeDarknessFilter(sample_shrine_darkness, 0, 255, 20)
  Wait(50)
  VwMapSetCenterScroll(demo_0010_walk_to_x, demo_0010_walk_to_y)
  Wait(60)
end
