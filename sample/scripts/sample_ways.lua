-- The ways between the sample's areas: where each leads, and the arrival
-- that the entry scripts at either end share.
Include("sample_common")

-- Where each way leads: the area file, the entry script and its number
-- (0 for none, n for "ENTRY_n").
sample_ways = {
  [1] = {area = "oldtown.vlwk", entry = "oldtown", number = 0},
  [2] = {area = "town.vlwk", entry = "town", number = 1},
}

-- Puts the protagonist at (x, y) in the area just entered, with the camera
-- on them at once and following them from there on.
function sample_arrive(x, y)
  VwGameDataSetFlag(1, sample_flag_minimap_marks)
  local player = sample_put_protagonist(x, y)
  VwMapSetViewTargetCharacter(player, VW_CHARACTER_TYPE_PLAYER)
  VwMapSetViewTargetCharacterMode(1)
  VwMapSetCenterScroll(x, y)
  return player
end
