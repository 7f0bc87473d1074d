-- The town's entry script, run when a saved game continues here or the
-- player comes back from another area: the protagonist is put on the spot
-- the game left them, and the minimap goes on marking.
Include("sample_common")

function town()
  VwGameDataSetFlag(1, sample_flag_minimap_marks)
  local player = VwCharacterPut(VW_CHARACTER_TYPE_PLAYER, sample_player, -2, 0)
  VwCharacterSetMainPlayerId(player)
end
