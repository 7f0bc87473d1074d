-- The town's entry from the old town: the protagonist comes back through
-- the west exit and stands just inside it, clear of the exit's region.
Include("sample_ways")

function town_1()
  sample_arrive(112, 512)
end
