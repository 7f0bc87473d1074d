-- Helpers shared by the sample's scripts.
sample_steps = 5

function sample_weight(i)
  return i * i
end
