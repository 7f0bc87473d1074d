#include "Graphics/CDeferredReleaseTask.h"

#include "Graphics/CGraResource.h"

CDeferredReleaseTask::CDeferredReleaseTask(CGraResource* r) : CTask(kPriority), resource(r)
{
    registerSelf();
}

void CDeferredReleaseTask::execute()
{
    if (--countdown > 0)
        return;
    resource->releaseData();
    if (g_graReturnToPool)
        g_graReturnToPool(resource);
    delete this;
}
