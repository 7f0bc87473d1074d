-- The signpost west of the crossroads: Action before it reads its warning.
Include("sample_common")
Include("sample_hand")

function gimmick_200_initialize()
  sample_load_and_show(1)
end

function gimmick_200_update()
  while Exit() == 0 do
    if sample_worked_by_player() then
      sample_tell(157)
    end
    Yield()
  end
end
