-- An item lying on the map: Action in front of it puts it in the player's
-- pocket (a key item with its notice, a consumable with the small counter
-- over the player) and it is gone from the ground.
Include("sample_common")
Include("sample_hand")

function gimmick_6001_initialize()
  sample_load_and_show(1)
end

function gimmick_6001_update()
  while not sample_worked_by_player() do
    -- Taken away with the area (or out of the window) before it was picked up.
    if Exit() == 1 then
      return
    end
    Yield()
  end
  local item, count = VwCharacterGetItem()
  VwItemGain(item, count, 1, 0, -1)
  sample_gone()
end
