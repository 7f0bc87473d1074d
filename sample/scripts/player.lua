-- The protagonist's own script: its animation file read in, then the
-- player's hand: walking and dashing on the arrows or the left stick (the
-- dash spends stamina, walking and standing win it back), the hand light
-- aimed with the right stick or the light keys, the check button working
-- the gimmick the player faces, and the item ring and throw.
Include("sample_common")
Include("sample_hand")

-- The tables' speeds and the stamina amounts count 30-per-second frames; the
-- game runs at 60, so a frame moves half a table step.
local kFrameShare = 0.5
-- The player table's stamina cost that a frame of dashing spends.
local kDashPay = 0
-- How far the right stick must lean before it aims the light.
local kStickLean = 0.5

-- Animations of the protagonist: standing, walking, dashing.
local kStand, kWalk, kDash = 1, 3, 4

-- The footstep pacing's gaits for a walk and a dash, and the loudness of a step.
local kWalkGait, kDashGait = 0, 1
local kStepVolume = 200

function player_2100_initialize()
  sample_load_and_show(kStand)
end

local function player_show(animation)
  if VwCharacterGetAnimation() ~= animation then
    VwCharacterSetAnimation(animation)
  end
end

-- The unit step the direction buttons ask for, or 0, 0.
local function player_wanted_step()
  local x, y = 0, 0
  if VwPadIsPress(VW_INPUT_LEFT) == 1 then x = x - 1 end
  if VwPadIsPress(VW_INPUT_RIGHT) == 1 then x = x + 1 end
  if VwPadIsPress(VW_INPUT_UP) == 1 then y = y - 1 end
  if VwPadIsPress(VW_INPUT_DOWN) == 1 then y = y + 1 end
  if x ~= 0 and y ~= 0 then
    return x * 0.7071, y * 0.7071
  end
  return x, y
end

local function player_make_light()
  VwCharacterGhostLightMake(0)
  VwCharacterGhostLightSetTexture("handylight")
  VwCharacterGhostLightSetTexture2("handylight2")
  VwCharacterGhostLightSetTextureMask("handylightmask")
  VwCharacterGhostLightSetTextureMask2("handylightmask2")
  VwCharacterGhostLightSetCurrentAngle()
  -- The character manager keeps the switch's last setting, so a light made
  -- again (a restart, the next area) is off when the player left it off.
  VwCharacterGhostLightSetActive(VwCharacterGetPlayerLightActive())
end

-- The light switch turns the hand light off, and on again.
local function player_switch_light()
  if VwPadIsDown(VW_INPUT_LIGHT) == 1 then
    VwCharacterGhostLightSetActive(1 - VwCharacterGetPlayerLightActive())
  end
end

-- The right stick (or the light keys) leans the light that way, as far as
-- the light turns from the facing; let go, the light follows the facing.
local function player_aim_light()
  local x, y = VwPadIsGetAnalogRightX(), VwPadIsGetAnalogRightY()
  if x * x + y * y >= kStickLean * kStickLean then
    VwCharacterGhostLightSetTargetAngleByVector(x, y)
  else
    VwCharacterGhostLightSetAngle(5)
  end
end

-- Stamina comes back by the recovery amount every second frame.
local recover_frame = 0
local function player_rest()
  recover_frame = 1 - recover_frame
  if recover_frame == 0 then
    VwCharacterAddStamina(VwCharacterGetStaminaRecover())
  end
end

-- Frames the player has been on the move: the footstep pacing sounds a step
-- of the ground underfoot at its moments of the gait's cycle and says when
-- the cycle starts over. Standing still, or held by a wall, starts it over.
local step_frames = 0
local function player_step(gait)
  step_frames = VwSoundPlayerControlMoveSePlay(gait, kStepVolume, step_frames + 1)
end

-- One frame of walking or dashing; the walls turn the step aside.
local function player_walk()
  local ux, uy = player_wanted_step()
  if ux == 0 and uy == 0 then
    step_frames = 0
    player_show(kStand)
    player_rest()
    return
  end
  VwCharacterSetDirectionByVector(ux, uy)
  local speed, gait
  if VwPadIsPress(VW_INPUT_DASH) == 1 and VwCharacterGetRestStaminaRate() > 0 then
    speed, gait = VwPlayerGetDatabaseDashSpeed(), kDashGait
    VwCharacterDownStamina(VwCharacterGetStaminaPay(kDashPay))
    player_show(kDash)
  else
    speed, gait = VwPlayerGetDatabaseWalkSpeed(), kWalkGait
    player_rest()
    player_show(kWalk)
  end
  local dx, dy = VwCharacterCheckHitMapLine(ux * speed * kFrameShare, uy * speed * kFrameShare)
  if dx ~= 0 or dy ~= 0 then
    VwCharacterMove(dx, dy, 0)
    player_step(gait)
  else
    step_frames = 0
  end
end

-- The check button boots the gimmick the player faces in the light. The
-- boot marks the player as booting (no pause menu meanwhile) until the
-- gimmick ends it: asking after it each frame lets the mark go once it has.
local booted = -1
local function player_check()
  if booted >= 0 and VwGimmickIsBoot(booted) == 0 then
    booted = -1
  end
  if booted < 0 and VwPadIsDown(VW_INPUT_CHECK) == 1 then
    local id = VwGimmickCheck()
    if id >= 0 then
      VwCharacterBootGimmick(id)
      booted = id
    end
  end
end

function player_2100_update()
  VwPlayerSetDatabaseParam(-1)
  VwCharacterSetDatabaseParam(sample_player)
  -- The camera follows the protagonist about the area.
  local type, id = VwCharacterGetCurrentId()
  VwMapSetViewTargetCharacter(id, type)
  VwMapSetViewTargetCharacterMode(1)
  player_make_light()
  while Exit() == 0 do
    if VwCharacterGetState() == VW_CHARACTER_STATE_ACTIVE then
      -- A death lets the camera go; whatever took it, the player at play has
      -- it back. (A cut-scene holds it: this script does not run meanwhile.)
      VwMapSetViewTargetCharacter(id, type)
      -- Hidden, the player keeps still; the hiding place lets them out.
      if VwCharacterGetRefugeLevel() == 0 then
        player_walk()
        player_check()
        sample_hand()
      else
        step_frames = 0
        player_show(kStand)
        player_rest()
      end
      player_switch_light()
      player_aim_light()
    end
    Yield()
  end
end
