#include "Pixie/PixieMgr.h"
#include "Pixie/PixieScratch.h"
#include "Pixie/PixieWorkerRecord.h"

unsigned pixieWorker(void* arg)
{
    auto* w = static_cast<PixieWorkerRecord*>(arg);
    for (;;) {
        w->start.wait();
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
