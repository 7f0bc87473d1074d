/*
 * Sets up the script API when the manager is made, and looks after state that scripts share: the
 * object stacks, the occupation and the temporary variables. Construction works through
 * g_scriptApiHooks, so the hooks have to be filled in before it; a hook left null is skipped. The
 * stacks hold weak references with the newest at the back. A reset leaves exactly one entry, and
 * the getters read the back without removing it.
 */
#include "framework/ScriptMgr/CScriptMgr.h"

#include "Core/File/CFileHandle.h"
#include "Core/Memory/juniper/base/jnLog.h"
#include "framework/Resource/CResourceMgr.h"
#include "framework/Resource/RequestShared.h"
#include "framework/Script/ScriptBundle.h"
#include "framework/ScriptMgr/CScriptApiModule.h"
#include "framework/ScriptMgr/CScriptResource.h"
#include "framework/ScriptMgr/ScriptApiHooks.h"

CScriptMgr* g_scriptMgr = nullptr;

CScriptMgr::CScriptMgr()
{
    if (!g_scriptApiHooks.makeModule || !g_scriptApiHooks.registerConstants)
        JN_LOG(2, "script manager: no script API registered; scripts see only the host's functions");
    if (g_scriptApiHooks.makeModule) {
        // Each module registers and goes before the next is made.
        for (i32 i = 0; i < i32(ScriptApiModuleId::Count); ++i) {
            CScriptApiModule* module = g_scriptApiHooks.makeModule(ScriptApiModuleId(i));
            if (!module)
                continue;
            module->registerFunctions();
            delete module;
        }
    }
    if (g_scriptApiHooks.registerConstants)
        g_scriptApiHooks.registerConstants();
    tempVariables.clear();
}

CScriptMgr::~CScriptMgr() = default;

void CScriptMgr::requestScriptFile()
{
    // The old reference is given up before the resource manager is checked, so without a manager
    // the pointer ends up null rather than stale.
    if (scriptResource) {
        scriptResource->refs -= 1;
        scriptResource = nullptr;
    }
    if (!g_resourceMgr)
        return;
    scriptResource = requestShared(kScriptBundleFile, new CScriptResource);
}

void CScriptMgr::resetCurrentObject(CharacterRef character)
{
    currentObjects.clear();
    currentObjects.push_back(std::move(character));
}

void CScriptMgr::pushCurrentObject(CharacterRef character) { currentObjects.push_back(std::move(character)); }

void CScriptMgr::popCurrentObject()
{
    if (!currentObjects.empty())
        currentObjects.pop_back();
}

CScriptMgr::CharacterRef CScriptMgr::getCurrentObject() const
{
    return currentObjects.empty() ? CharacterRef() : currentObjects.back();
}

void CScriptMgr::resetBootObject(CharacterRef character)
{
    bootObjects.clear();
    bootObjects.push_back(std::move(character));
}

CScriptMgr::CharacterRef CScriptMgr::getBootObject() const
{
    return bootObjects.empty() ? CharacterRef() : bootObjects.back();
}

bool CScriptMgr::isOccupied() const
{
    if (!m_occupied)
        return false;
    // A reference that never named anyone (set without a current object)
    // leaves the flag as it was; one whose occupier is gone no longer holds.
    const bool neverSet = !occupier.owner_before(CharacterRef()) && !CharacterRef().owner_before(occupier);
    // expired() is true for an empty reference as well as for a dead occupier, which is why
    // neverSet is worked out apart from it.
    return neverSet || !occupier.expired();
}

i32 CScriptMgr::getTempVariable(i32 key) const
{
    auto it = tempVariables.find(key);
    // find, unlike operator[], adds no entry when an unset key is read.
    return it == tempVariables.end() ? kInvalidTempVariable : it->second;
}
