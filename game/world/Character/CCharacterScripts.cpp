// The character's script coroutine: which function its kind, state and number
// start, and how a running one is told to end.

#include "world/Character/CCharacter.h"

#include "Core/Memory/juniper/base/jnLog.h"
#include "framework/Script/CScriptHost.h"

#include <cstdio>
#include <string>

namespace {

// Script words by kind; cut-scene actors and effects have none.
const char* scriptWord(CharacterType type)
{
    switch (type) {
    case VW_CHARACTER_TYPE_PLAYER:
        return "player";
    case VW_CHARACTER_TYPE_ENEMY:
        return "enemy";
    case VW_CHARACTER_TYPE_ITEM:
        return "item";
    case VW_CHARACTER_TYPE_GIMMICK:
    case VW_CHARACTER_TYPE_EVENT:
    case VW_CHARACTER_TYPE_ITEMICON:
        return "gimmick";
    default:
        return nullptr;
    }
}

// A script that ignores Exit would keep the stop going for ever.
constexpr int kStopResumeLimit = 1000;

} // namespace

void CCharacter::runScript()
{
    if (type == VW_CHARACTER_TYPE_EFFECT)
        return;
    char chunk[64] = {};
    char function[64] = {};
    if (type == VW_CHARACTER_TYPE_DEMO) {
        if (state != CHARACTER_STATE_INIT) {
            letGoScript();
            return;
        }
        std::snprintf(chunk, sizeof chunk, "%s", "demo_common");
        std::snprintf(function, sizeof function, "%s", "demo_character_initialize");
    } else {
        const char* word = scriptWord(type);
        const char* suffix = state == CHARACTER_STATE_INIT        ? "initialize"
                             : state == VW_CHARACTER_STATE_ACTIVE ? "update"
                                                                  : nullptr;
        if (!word || !suffix) {
            letGoScript();
            return;
        }
        if (type == VW_CHARACTER_TYPE_PLAYER)
            std::snprintf(chunk, sizeof chunk, "%s", word);
        else
            std::snprintf(chunk, sizeof chunk, "%s_%d", word, resourceId);
        std::snprintf(function, sizeof function, "%s_%d_%s", word, resourceId, suffix);
    }
    if (!g_scriptHost)
        return;
    std::shared_ptr<ScriptContext> fresh = g_scriptHost->createContext();
    letGoScript();
    script = fresh;
    fresh->start(chunk, function);
}

void CCharacter::stopScript()
{
    if (!script)
        return;
    std::shared_ptr<ScriptContext> context = script;
    context->setExitRequested(true);
    context->setWaitFrames(0);
    // Stopped from inside its own run (a script that removes itself or
    // changes its own number): it cannot be resumed now, so it is let go and
    // ends when the resume it is in returns. Its Exit already reads 1.
    if (context->isResuming() || !g_scriptHost) {
        letGoScript();
        return;
    }
    for (int i = 0; i < kStopResumeLimit && context->state() != ScriptContext::kFinished; ++i) {
        context->setWaitFrames(0);
        g_scriptHost->resume(context);
    }
    if (context->state() != ScriptContext::kFinished) {
        const std::string message = "character " + std::to_string(type) + ":" + std::to_string(id) + " (" +
                                    std::to_string(resourceId) + ") ignored Exit; its script is dropped";
        JN_LOG(2, message);
    }
    // Its last code may have started another coroutine meanwhile; only this one ends.
    g_scriptHost->finishContext(context);
    if (script == context)
        script.reset();
}
