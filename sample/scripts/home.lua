-- Home's entry script: where the game sends a protagonist who died with no
-- restart point to go back to. They are put by the door again.
Include("sample_common")

function home()
  sample_put_protagonist(256, 384)
end
