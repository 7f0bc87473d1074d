-- The protagonist's own script: its animation file read in, then standing
-- ready for the player's hand.
Include("sample_common")

function player_2100_initialize()
  sample_load_and_show(1)
end

function player_2100_update()
  while true do
    Yield()
  end
end
