#include "Pixie/PixieEventWait.h"
#include "Pixie/PixieMgr.h"
#include "Pixie/PixieScratch.h"
#include "Pixie/PixieWorkerRecord.h"

unsigned pixieWorker(void* arg)
{
    auto* w = static_cast<PixieWorkerRecord*>(arg);
    // Worker i's scratch comes from slice i + 1 of the frame's arena slot.
    pixieScratchBindSlice(w->index + 1);
    for (;;) {
        pixieSpinThenWait(w->start);
        w->start.reset();
        if (w->manager->stopping())
            break;
        pixieScratchRefill();
        w->manager->serve(w->index, w->mode);
        w->done.set();
    }
    w->done.set();
    return 0;
}
