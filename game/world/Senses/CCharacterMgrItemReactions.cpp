// Item reactions: enemies drawn to attractive items they notice, each for the
// frames its character record allows, after which it gives up and is LOST.

#include "world/CharacterMgr/CCharacterMgr.h"

#include "world/Character/FrameScale.h"
#include "world/Map/MapBytes.h"
#include "world/Senses/SightGeometry.h"

#include <algorithm>

namespace {

constexpr u32 kFirstGroupFrames = 0xA4;
constexpr u32 kOtherFrames = 0xCC;

// A negative entry matches whatever number is asked for, so a single -1 in the list lets any item
// through.
bool listsItem(const CCharacter& enemy, i32 number)
{
    return std::any_of(enemy.reactionItems.begin(), enemy.reactionItems.end(),
        [&](i32 entry) { return entry == number || entry < 0; });
}

bool inFirstGroup(const CCharacter& enemy, i32 itemNo)
{
    // Clamping keeps the search inside the array: a count of -1 looks at nothing, and one above
    // the size stops at the last entry.
    const size_t count = size_t(std::clamp<i32>(enemy.reactionItemCount, 0, i32(enemy.reactionItems.size())));
    return std::find(enemy.reactionItems.begin(), enemy.reactionItems.begin() + count, itemNo) !=
           enemy.reactionItems.begin() + count;
}

} // namespace

i32 CCharacterMgr::reactionFrameLimit(const CCharacter& enemy, const CCharacter& item) const
{
    // An enemy without a record has no budget: it reacts until the item is gone.
    const u8* record = findCharacterRecord(enemy.resourceId);
    if (!record)
        return 0;
    const i32 frames = mapbytes::i32At(record, inFirstGroup(enemy, item.itemNo) ? kFirstGroupFrames : kOtherFrames);
    return charaFrameLimit(f32(frames));
}

bool CCharacterMgr::noticesItem(const CharacterRef& enemyRef, const CCharacter& item) const
{
    const CCharacter& enemy = *enemyRef;
    if (!listsItem(enemy, item.resourceId))
        return false;
    return noticesInSight(characters[VW_CHARACTER_TYPE_GIMMICK], enemyRef, item, enemy.reactionNearRange,
        enemy.reactionViewRange, enemy.reactionViewCone);
}

// Reactions under way are aged or ended first and the items are offered to idle enemies after
// that, so an enemy that gives up here may take an item again in the same call.
void CCharacterMgr::updateItemReactions()
{
    const CharacterMap& items = characters[VW_CHARACTER_TYPE_ITEM];
    walk(VW_CHARACTER_TYPE_ENEMY, [&](const CharacterRef& enemy) {
        const CharacterRef target = enemy->getReactionTarget();
        if (!target)
            return;
        const i32 limit = reactionFrameLimit(*enemy, *target);
        const auto it = items.find(target->id);
        // The enemy may still hold an item that was removed, or whose id now belongs to another,
        // so the map's entry must be the very same object.
        if (target->type != VW_CHARACTER_TYPE_ITEM || it == items.end() || it->second != target) {
            enemy->setReactionTarget(nullptr);
        } else if (limit == 0) {
        } else if (enemy->reactionFrameCount > 0 && enemy->reactionFrameCount < limit) {
            // With a limit of 3 the count goes 1, 2, 3 over two calls, and the third call gives
            // up.
            enemy->reactionFrameCount += 1;
        } else {
            // The sight pass's lost counter runs on from where it stood.
            enemy->reactionFrameCount = 0;
            enemy->discoveryState = kDiscoveryLost;
            enemy->setReactionTarget(nullptr);
        }
    });

    walk(VW_CHARACTER_TYPE_ITEM, [&](const CharacterRef& item) {
        // Cleared at the start of the item's turn, so it is 1 only after a call in which an enemy
        // newly took this item.
        item->itemReacting = 0;
        if (!item->reactionItemFlag)
            return;
        walk(VW_CHARACTER_TYPE_ENEMY, [&](const CharacterRef& enemy) {
            if (enemy->getReactionTarget() || !noticesItem(enemy, *item))
                return;
            enemy->setReactionTarget(item);
            item->itemReacting = 1;
            // Starts at 1 because a count of 0 fails the test above and would end a limited
            // reaction at the next call.
            enemy->reactionFrameCount = 1;
        });
    });
}
