/*
 * Makes a character through the manager, gives it its number, starts its script setup and then
 * sets the heartbeat flag from the table, so the flag is written after runScript returns.
 */
#include "world/CharacterMgr/ScriptedPut.h"

#include "world/CharacterMgr/CCharacterMgr.h"
#include "world/Map/MapBytes.h"

namespace {

// The character table's signed word that says the character makes the heart beat.
constexpr u32 kHeartbeatWord = 52;

} // namespace

std::shared_ptr<CCharacter> putScriptedCharacter(CharacterType type, i32 number, HeartbeatRule rule)
{
    if (!g_charMgr)
        return nullptr;
    const std::shared_ptr<CCharacter> c = g_charMgr->get(type, g_charMgr->create(type));
    if (!c)
        return nullptr;
    c->setResourceId(number);
    c->runScript();
    if (const u8* record = g_charMgr->findCharacterRecord(number)) {
        const i32 value = mapbytes::i32At(record, kHeartbeatWord);
        // A value of -1 sets the flag under NonZero but clears it under Positive.
        c->heartBeatFlag = rule == HeartbeatRule::Positive ? value > 0 : value != 0;
    }
    return c;
}
