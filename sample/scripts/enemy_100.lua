-- The town's wanderer: it walks the round of its wander points until it
-- notices the player, follows them while it still has them in mind, and
-- kills them when it reaches them; having lost them it walks its round again.
Include("sample_common")

function enemy_100_initialize()
  sample_load_and_show(1)
end

function enemy_100_update()
  local point = 0
  while true do
    if VwCharacterGetDiscoveryState() == VW_CHARACTER_DISCOVERY_STATE_FOUND then
      VwCharacterSetAnimation(3)
      VwCharacterMoveToTargetByRoutSearch(1.5)
      if VwCharacterKillPlayer(24, 360) > 0 then
        VwCharacterSetAnimation(10)
      end
    elseif VwCharacterGetMoveAboutNum() > 0 then
      VwCharacterSetAnimation(1)
      local dx, dy = VwCharacterGetMoveAbout(point, 0.5)
      if dx == 0 and dy == 0 then
        point = (point + 1) % VwCharacterGetMoveAboutNum()
      end
    end
    Yield()
  end
end
