-- The player's hand: working the things the player stands at, the ring of
-- owned items and the throw of the chosen one.

-- How near the player must stand to a thing to work it, in map pixels.
sample_reach = 80

-- True on the frame the player presses Action while standing within reach
-- of the current object and facing it (within 45 degrees either way). The
-- same press may boot the object from the player's script: the press alone
-- works it, so a boot is only ended here, which lets the player's booting
-- mark go, and never works it a second time.
function sample_worked_by_player()
  if VwGimmickIsBoot(-1) == 1 then
    VwGimmickEnd(-1)
  end
  if VwPadIsDown(VW_INPUT_CHECK) == 0 then
    return false
  end
  local player = VwCharacterGetMainPlayerId()
  if player < 0 then
    return false
  end
  local d = VwCharacterGetDistance(VW_CHARACTER_TYPE_PLAYER, player)
  return d >= 0 and d <= sample_reach and VwCharacterIsPlayerLook(46) == 1
end

-- The main player's facing, asked from any character's script.
function sample_player_direction()
  VwCharacterSetCurrentId(VW_CHARACTER_TYPE_PLAYER, VwCharacterGetMainPlayerId())
  local direction = VwCharacterGetDirection()
  VwCharacterResetCurrentId()
  return direction
end

-- Runs the open item ring until it has closed: the item roll buttons turn
-- it, Decide or OpenItem chooses the item under the frame, Cancel leaves it.
function sample_choose_item()
  while VwItemSelectUiIsFinished() == 0 do
    if VwItemSelectUiIsIdle() == 1 then
      if VwPadIsDown(VW_INPUT_OK) == 1 or VwPadIsDown(VW_INPUT_OPEN_ITEM) == 1 then
        VwItemSelectUiChoice()
      elseif VwPadIsDown(VW_INPUT_CANCEL) == 1 then
        VwItemSelectUiClose()
      elseif VwPadIsDown(VW_INPUT_ITEM_R) == 1 then
        VwItemSelectUiRightRoll()
      elseif VwPadIsDown(VW_INPUT_ITEM_L) == 1 then
        VwItemSelectUiLeftRoll()
      end
    end
    Yield()
  end
end

-- One frame of the player's hand, from the player's update with the player
-- as the current object: OpenItem opens the ring of consumables (the first
-- owned one is ready at once), UseItem throws one of the ready item from
-- where the player stands.
function sample_hand()
  if VwPadIsDown(VW_INPUT_OPEN_ITEM) == 1 then
    VwItemSelectUiSetAttribute(VW_ITEM_ATTRIBUTE_CONSUME)
    if VwItemSelectUiOpen() == 1 then
      Yield()
      sample_choose_item()
    end
  elseif VwPadIsDown(VW_INPUT_USE_ITEM) == 1 and VwItemCheckItemNum() > 0 then
    VwItemAddItemCharacter()
  end
end

-- Shows the text `id` for two seconds in the message frame.
function sample_say(id)
  VwDrawSetWindowView(1)
  local w = VwDrawPutText(0, 160, VW_TEXT_DISP_Y, 0, -1, 1, VwDrawGetString(id))
  Wait(60)
  VwDrawCloseMessage(w)
  VwDrawSetWindowView(0)
end

-- The same from a thing the player worked: the player stands still while
-- the text shows.
function sample_tell(id)
  VwGimmickSetOcupation(1)
  sample_say(id)
  VwGimmickSetOcupation(0)
end

-- Takes the current object off the map. Its script waits for the removal to
-- end it: one that returned would start again at once.
function sample_gone()
  VwCharacterDeleteCurrent()
  while Exit() == 0 do
    Yield()
  end
end
