-- Walking west from the crossroads the player feels watched: a short line
-- while the town's wanderer (the demo's linked character) goes on.
Include("sample_common")
Include("sample_hand")

function demo_9000()
  sample_say(159)
end
