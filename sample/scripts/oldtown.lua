-- The old town's entry script, run when the player comes from the town or a
-- saved game continues here: the protagonist stands at the lane's west end,
-- by the way back. The minimap marks the lane's cells, and the diary found
-- here can be read from the pause menu.
Include("sample_ways")

sample_flag_diary = 10500

function oldtown()
  VwGameDataSetFlag(1, sample_flag_diary)
  sample_arrive(2240, 24960)
end
