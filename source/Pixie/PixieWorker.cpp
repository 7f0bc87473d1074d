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
        pixieScratchRefill();
        w->manager->serve(w->index, w->mode);
        spin = w->mode == PixiePhase_Update ? kPixiePhaseSpinMicroseconds : kPixieSpinMicroseconds;
        w->done.set();
    }
    w->done.set();
    return 0;
}
