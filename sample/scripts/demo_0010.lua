-- The opening cut-scene of a new game: the protagonist wakes on the town's
-- crossroads, wonders where this is, and is asked whether to go toward the
-- light; then the game is the player's.
Include("sample_common")

function demo_0010()
  -- From the first step the minimap marks where the protagonist has been.
  VwGameDataSetFlag(1, sample_flag_minimap_marks)
  sample_put_protagonist(768, 512)
  Wait(30)

  local w = VwDrawPutText(0, 160, VW_TEXT_DISP_Y, 0, -1, 2, VwDrawGetString(110), VwDrawGetString(111))
  Wait(90)
  VwDrawCloseMessage(w)
  Wait(10)

  w = VwDrawPutText(0, 160, VW_TEXT_DISP_Y, 0, -1, 1, VwDrawGetString(112))
  local q = VwDrawPutQuestion(0, 480, 300, 0, 2, VwDrawGetString(200), VwDrawGetString(201))
  sample_answer(q)
  VwDrawCloseMessage(w)
  Wait(10)
end
