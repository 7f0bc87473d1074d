-- The town's wanderer: it walks the round of its wander points until it
-- notices the player in its sight, follows them while it still has them in
-- mind, and kills whoever it touches; having lost them it walks its round
-- again. Its sight, speeds, reach and heartbeat come from its table rows.
Include("sample_common")

local kWanderer = 100
-- Table speeds are 30-per-second steps; a 60-per-second frame takes half.
local kFrameShare = 0.5

-- Animations of the wanderer: walking its round, chasing, the lunge.
local kWalk, kChase, kLunge = 1, 3, 10

function enemy_100_initialize()
  sample_load_and_show(kWalk)
end

local function enemy_show(animation)
  if VwCharacterGetAnimation() ~= animation then
    VwCharacterSetAnimation(animation)
  end
end

-- The world's sight pass sees through walls; the wanderer only looks while
-- no wall or sight wall stands between it and the player. A chase already
-- running keeps its own rules (lost by hiding or by distance).
local function enemy_look(chasing)
  local ex, ey = VwCharacterGetPosition()
  local px, py = VwCharacterGetPlayerPosition()
  local blocked = VwCharacterIsHitMapLineLong(px - ex, py - ey) == 1
  VwCharacterSetDiscoveryUpdateFlag((chasing or not blocked) and 1 or 0)
end

-- A step along the ground, turned aside by the walls; a zero step would
-- turn the wanderer to face down, so it is not taken.
local function enemy_step(dx, dy)
  dx, dy = VwCharacterCheckHitMapLine(dx, dy)
  if dx ~= 0 or dy ~= 0 then
    VwCharacterMove(dx, dy, 0)
  end
end

function enemy_100_update()
  VwCharacterSetDatabaseParam(kWanderer)
  local wander = VwCharacterGetSpeedData(-1, VW_CHARACTER_SPEED_TYPE_A) * kFrameShare
  local chase = VwCharacterGetSpeedData(-1, VW_CHARACTER_SPEED_TYPE_B) * kFrameShare
  local point = 0
  while Exit() == 0 do
    local chasing = VwCharacterGetDiscoveryState() == VW_CHARACTER_DISCOVERY_STATE_FOUND
    enemy_look(chasing)
    if chasing then
      enemy_show(kChase)
      enemy_step(VwCharacterMoveToTargetByRoutSearch(chase))
    elseif VwCharacterGetMoveAboutNum() > 0 then
      enemy_show(kWalk)
      local dx, dy = VwCharacterGetMoveAbout(point, wander)
      if dx == 0 and dy == 0 then
        point = (point + 1) % VwCharacterGetMoveAboutNum()
      else
        enemy_step(dx, dy)
      end
    end
    -- Reach 0: its contact radius and the player's hit radius; no sector.
    if VwCharacterKillPlayer(0, 0) > 0 then
      VwCharacterSetAnimation(kLunge)
    end
    Yield()
  end
end
