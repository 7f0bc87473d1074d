-- A hiding place in the town (an old shed): worked with the check button, it
-- takes the player in, out of sight and out of reach (refuge level 2), and
-- lets them out again at the next press of the button. While the player is
-- hidden no check icon shows, so the shed itself watches for that press.
Include("sample_common")

local kHidden = 2

function gimmick_230_initialize()
  VwCharacterSetCheckIconTarget(1)
  sample_load_and_show(1)
end

-- The main player goes into the shed or comes out of it.
local function shed_hide(hidden)
  VwCharacterSetRefugeLevel(hidden and kHidden or 0)
  VwCharacterSetCurrentId(VW_CHARACTER_TYPE_PLAYER, VwCharacterGetMainPlayerId())
  VwCharacterSetVisible(hidden and 0 or 1)
  VwCharacterResetCurrentId()
end

function gimmick_230_update()
  while Exit() == 0 do
    if VwGimmickIsBoot(-1) == 1 then
      VwGimmickEnd(-1)
      shed_hide(true)
      -- The press that hid the player is not the one that lets them out.
      Yield()
      while Exit() == 0 and VwPadIsDown(VW_INPUT_CHECK) == 0 do
        Yield()
      end
      shed_hide(false)
    end
    Yield()
  end
end
