#pragma once
// STAND-IN system tasks of the boot scene: the resource step before the
// scene and the script step after it, each one call per frame.

#include "framework/App/CAppTask.h"
#include "framework/Resource/CResourceMgr.h"
#include "framework/Script/CScriptHost.h"

class CStandInResourceTask : public CAppTask {
public:
    void update() override
    {
        if (g_resourceMgr)
            g_resourceMgr->update();
    }
};

class CStandInScriptTask : public CAppTask {
public:
    void update() override
    {
        if (g_scriptHost)
            g_scriptHost->update();
    }
};
