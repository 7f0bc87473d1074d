-- The crate by the crossroads (when the town has one): Action before it
-- finds it empty.
Include("sample_common")
Include("sample_hand")

function gimmick_210_initialize()
  sample_load_and_show(1)
end

function gimmick_210_update()
  while Exit() == 0 do
    if sample_worked_by_player() then
      sample_tell(158)
    end
    Yield()
  end
end
