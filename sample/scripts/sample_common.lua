-- Helpers shared by the sample's scripts.
sample_steps = 5

-- The protagonist's character number: the second protagonist's group (2),
-- whose pause menu shows the minimap.
sample_player = 2100

-- The game flag that has the minimap mark the cells the player walks.
sample_flag_minimap_marks = 10300

function sample_weight(i)
  return i * i
end

-- Waits until the player presses the decide button on the question `q`,
-- and gives the chosen answer (0 the first).
function sample_answer(q)
  while true do
    local decided, value = VwDrawUpdateQuestion(q)
    if decided == 1 then
      VwDrawDeleteQuestion(q)
      return value
    end
    Yield()
  end
end

-- A character's initialize step: its animation file read in, the animation
-- set, and the character handed on to its update script.
function sample_load_and_show(animation)
  VwCharacterLoadStart()
  while VwCharacterLoadNext() == 0 do
    Yield()
  end
  VwCharacterLoadLast()
  VwCharacterSetAnimation(animation)
  VwCharacterSetNextState(VW_CHARACTER_STATE_ACTIVE)
end

-- Puts the protagonist at (x, y) as the main player (the one already there
-- when there is one) and gives their id.
function sample_put_protagonist(x, y)
  local player = VwCharacterPut(VW_CHARACTER_TYPE_PLAYER, sample_player, -2, 0)
  VwCharacterSetMainPlayerId(player)
  VwCharacterSetCurrentId(VW_CHARACTER_TYPE_PLAYER, player)
  VwCharacterMoveAbsolute(x, y, 0)
  VwCharacterSetDirection(2)
  VwCharacterResetCurrentId()
  return player
end
