-- A thrown stone: it flies its throw distance the way the thrower faces,
-- lands, lies there for its time and is gone.
Include("sample_common")
Include("sample_hand")

sample_stone = 3001

-- The flight, in 30-per-second frames.
sample_stone_flight = 12

function item_3001_initialize()
  sample_load_and_show(1)
end

function item_3001_update()
  VwCharacterSetThrowed(1)
  VwCharacterMoveDirection(sample_player_direction(), VwConsumeGetDatabaseThrowDistance(sample_stone), sample_stone_flight)
  Wait(sample_stone_flight)
  while VwCharacterIsMoving() == 1 do
    Yield()
  end
  VwCharacterSetThrowed(0)
  Wait(VwConsumeGetDatabaseDeleteFlame(sample_stone))
  sample_gone()
end
