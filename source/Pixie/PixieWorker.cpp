#include "Pixie/PixieEventWait.h"
#include "Pixie/PixieMgr.h"
#include "Pixie/PixieScratch.h"
#include "Pixie/PixieWorkerRecord.h"

unsigned pixieWorker(void* arg)
{
    auto* w = static_cast<PixieWorkerRecord*>(arg);
    // Worker i's scratch comes from slice i + 1 of the frame's arena slot.
    pixieScratchBindSlice(w->index + 1);
    // The list building follows its frame's update closely; the next frame's
    // update comes only after the frame is drawn.
    u32 spin = kPixieSpinMicroseconds;
    for (;;) {
        pixieSpinThenWait(w->start, spin);
        w->start.reset();
        if (w->manager->stopping())
            break;
        // A wake that comes after its phase was over finds it closed and
        // waits for the next start; it takes no scratch, since outside a
        // phase the main thread uses the arena without a lock.
        u64 phase = 0;
        if (!w->manager->join(w->index, &phase))
            continue;
        pixieScratchRefill();
        const u32 mode = w->mode;
        w->manager->serve(w->index, mode);
        spin = mode == PixiePhase_Update ? kPixiePhaseSpinMicroseconds : kPixieSpinMicroseconds;
        // The record is the main thread's again from here.
        w->finished.store(phase, std::memory_order_release);
        w->done.set();
    }
    w->done.set();
    return 0;
}
