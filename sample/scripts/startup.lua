-- The start-up script: the boot runs game_startup as a coroutine until it
-- returns. It pulls in the shared helpers, then waits a little in 30-per-
-- second units and in single frames.
Include("sample_common")

function game_startup()
  DebugPrint("start-up script begins")
  local total = 0
  for i = 1, sample_steps do
    total = total + sample_weight(i)
    Wait(2)
  end
  for i = 1, 3 do
    Yield()
  end
  DebugPrintNum(total)
end
