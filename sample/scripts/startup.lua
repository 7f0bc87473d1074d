-- The start-up script: the boot runs game_startup as a coroutine until it
-- returns. It pulls in the shared helpers, waits a little in 30-per-second
-- units and in single frames, and reads in the animation files of the
-- menus and of play's displays, which the scenes only look up.
Include("sample_common")

-- The menus' animation files: the pause menu (with the map, talisman and
-- sound screens), the diaries of the two protagonists, the title, the item
-- list and the options pages; then play's displays: the death (6070), the
-- heartbeat's pulse rings (6100, looked up as play begins) and the message
-- windows' frame with the item popup (6110, taken once this script ends).
sample_menu_animations = {6010, 6020, 6021, 6030, 6040, 6120, 6070, 6100, 6110}

-- A file that fails to load never says so: past this many frames the boot
-- goes on without what has not loaded (the menus then run without those
-- pictures) rather than waiting for ever.
sample_menu_load_frames = 300

-- Requests every file, then waits until each has loaded or is known to be
-- missing.
function sample_load_menu_animations()
  for i = 1, #sample_menu_animations do
    VwDrawLoadPixie(sample_menu_animations[i])
  end
  local frames = 0
  for i = 1, #sample_menu_animations do
    while VwDrawIsLoadPixie(sample_menu_animations[i]) == 0 and frames < sample_menu_load_frames do
      frames = frames + 1
      Yield()
    end
  end
end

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
  sample_load_menu_animations()
end
