-- A roadside statue: Action before it asks whether to record the journey
-- here (the game is saved with the player's place), to change charms (the
-- talisman screen), or to leave it.
Include("sample_common")
Include("sample_hand")

function gimmick_4007_initialize()
  sample_load_and_show(1)
end

-- Saves the game with the player's place as where it continues, and says
-- whether that worked.
function sample_statue_save()
  local x, y = VwCharacterGetPlayerPosition()
  VwGameDataSavePlace("", x, y, 0)
  VwGameDataSave()
  while VwGameDataSaveLoadConfirm() == 0 do
    Yield()
  end
  local said = VwGameDataGetSaveLoadResult() == 1 and 155 or 156
  sample_wait_for_no_text()
  local w = VwDrawPutText(0, 160, VW_TEXT_DISP_Y, 0, -1, 1, VwDrawGetString(said))
  Wait(60)
  VwDrawCloseMessage(w)
end

function gimmick_4007_update()
  while Exit() == 0 do
    if sample_worked_by_player() then
      VwGimmickSetOcupation(1)
      -- The statue takes the screen: a notice still showing goes.
      VwDrawCloseAllMessage()
      sample_wait_for_no_text()
      -- The message frame stays up through the question and the save's word.
      VwDrawSetWindowView(1)
      local w = VwDrawPutText(0, 160, VW_TEXT_DISP_Y, 0, -1, 2, VwDrawGetString(150), VwDrawGetString(151))
      local q = VwDrawPutQuestion(0, 280, 300, 0, 3, VwDrawGetString(152), VwDrawGetString(153), VwDrawGetString(154))
      -- The press that woke the statue must not answer it.
      Yield()
      local answer = sample_answer(q)
      -- Answered, the text goes at once, even while it still pops in.
      VwDrawMessageFadeInEnd(w)
      VwDrawCloseMessage(w)
      if answer == 0 then
        sample_statue_save()
      end
      VwDrawSetWindowView(0)
      VwGimmickSetOcupation(0)
      if answer == 1 then
        VwOpenEquipTalisman()
      end
    end
    Yield()
  end
end
