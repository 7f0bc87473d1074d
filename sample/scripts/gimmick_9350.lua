-- A way between two areas: when the player walks into its region the game
-- changes to the area it leads to. Variable 0 names the way (in
-- sample_ways); variable 1, when set, is the string of a sign shown for a while as
-- the player arrives.
Include("sample_ways")

-- Frames the arrival sign stays up.
sample_sign_frames = 180

function gimmick_9350_initialize()
  VwCharacterSetNextState(VW_CHARACTER_STATE_ACTIVE)
end

function gimmick_9350_update()
  local way = sample_ways[VwCharacterGetVariable(0)]
  local sign = VwCharacterGetVariable(1)
  local trigger = VwCharacterGetEventId(0)
  local window = -1
  local frames = 0
  -- The sign and its message frame go together.
  local function take_sign_down()
    if window >= 0 then
      VwDrawCloseMessage(window)
      VwDrawSetWindowView(0)
      window = -1
    end
  end
  if sign > 0 then
    VwDrawSetWindowView(1)
    window = VwDrawPutText(0, 160, VW_TEXT_DISP_Y, 0, -1, 1, VwDrawGetString(sign))
  end
  while Exit() == 0 do
    if window >= 0 then
      frames = frames + 1
      if frames >= sample_sign_frames then
        take_sign_down()
      end
    end
    -- The region watches whoever is the main player now: the way may have
    -- been placed before the protagonist was.
    local player = VwCharacterGetMainPlayerId()
    if player >= 0 then
      VwEventSetDecigionTargetCharacter(trigger, VW_CHARACTER_TYPE_PLAYER, player)
    end
    if way and VwEventConfirm(trigger) == 1 then
      -- The area change clears the windows but would leave the frame up
      -- in the next area.
      take_sign_down()
      VwMapSetNextMap(way.area, way.entry, way.number)
      way = nil
    end
    Yield()
  end
end
