-- The town's entry script, run when a saved game continues here or the
-- player comes back from another area: the protagonist is put on the
-- crossroads, and the minimap goes on marking.
Include("sample_common")

function town()
  VwGameDataSetFlag(1, sample_flag_minimap_marks)
  sample_put_protagonist(768, 512)
end
