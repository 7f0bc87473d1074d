-- The town's entry script, run when a saved game continues here or the
-- player comes back from another area: the protagonist is put where the game
-- restarts them (the spot the save holds, which the scene makes the restart
-- point before this runs), or on the crossroads when there is none; the
-- camera is on them at once, the shrine lies in its darkness again and the
-- minimap goes on marking; the town's region cut-scenes are armed.
Include("sample_common")

function town()
  VwGameDataSetFlag(1, sample_flag_minimap_marks)
  local x, y = VwMapGetRestartPoint()
  if x <= 0 or y <= 0 then
    x, y = 768, 512
  end
  local player = sample_put_protagonist(x, y)
  sample_darken_shrine()
  sample_follow_protagonist(player)
  VwMapSetCenterScroll(x, y)
  sample_arm_demos()
end
