-- Helpers shared by the sample's scripts.
sample_steps = 5

-- The protagonist's character number: the second protagonist's group (2),
-- whose pause menu shows the minimap.
sample_player = 2100

-- The game flag that has the minimap mark the cells the player walks.
sample_flag_minimap_marks = 10300

function sample_weight(i)
  return i * i
end

-- Waits until the player presses the decide button on the question `q`,
-- and gives the chosen answer (0 the first).
function sample_answer(q)
  while true do
    local decided, value = VwDrawUpdateQuestion(q)
    if decided == 1 then
      VwDrawDeleteQuestion(q)
      return value
    end
    Yield()
  end
end

-- Waits until every text window has gone. A window's number is its place
-- in the list of windows, so one put up while another is still fading out
-- has its number move down when that one goes, and the number the script
-- holds could never close it.
function sample_wait_for_no_text()
  while VwDrawIsTextExist() == 1 do
    Yield()
  end
end

-- A character's initialize step: its animation file read in, the animation
-- set, and the character handed on to its update script. A character taken
-- away while its file is still on the way stops waiting for it.
function sample_load_and_show(animation)
  VwCharacterLoadStart()
  while VwCharacterLoadNext() == 0 do
    if Exit() == 1 then
      return
    end
    Yield()
  end
  VwCharacterLoadLast()
  VwCharacterSetAnimation(animation)
  VwCharacterSetNextState(VW_CHARACTER_STATE_ACTIVE)
end

-- Puts the protagonist at (x, y) as the main player (the one already there
-- when there is one) and gives their id.
function sample_put_protagonist(x, y)
  local player = VwCharacterPut(VW_CHARACTER_TYPE_PLAYER, sample_player, -2, 0)
  VwCharacterSetMainPlayerId(player)
  VwCharacterSetCurrentId(VW_CHARACTER_TYPE_PLAYER, player)
  VwCharacterMoveAbsolute(x, y, 0)
  VwCharacterSetDirection(2)
  VwCharacterResetCurrentId()
  return player
end

-- The cut-scene's and the town's: the darkness over the shrine and the
-- camera on the protagonist.

-- The shrine's trodden earth in block (4, 1) lies in the dark: one 64-pixel
-- darkness filter (darkness_10000) over each of its four inner cells. The
-- filters come with the area's load, so the town's entry script and the
-- opening cut-scene lay them again; with `alpha` 0 they start clear.
sample_shrine_darkness = 10000
sample_shrine_cells = {{1120, 352}, {1184, 352}, {1120, 416}, {1184, 416}}

function sample_darken_shrine(alpha)
  if VwMapGetIsDarknessSetting(sample_shrine_darkness, 0) == 0 then
    for i = 1, #sample_shrine_cells do
      local cell = sample_shrine_cells[i]
      VwMapSetDarknessFilter(sample_shrine_darkness, 0, cell[1], cell[2], 0, 0)
    end
  end
  VwMapSetFadeDarknessFilter(sample_shrine_darkness, 0, alpha or 255, 0)
end

-- The camera eases after the protagonist `player` again, looking ahead the
-- way they face.
function sample_follow_protagonist(player)
  VwMapSetCameraMoveFrame(0)
  VwMapSetCameraMoveMode(0)
  VwMapSetViewTargetCharacter(player, VW_CHARACTER_TYPE_PLAYER)
  VwMapSetViewTargetCharacterMode(1)
end

-- Arms the area's region cut-scenes placed in its file, once its load is
-- done; their regions watch the main player, who must be on the map first.
function sample_arm_demos()
  while VwMapIsLoadComplete() == 0 do
    Yield()
  end
  VwMapPutDemoAllByFile()
end
