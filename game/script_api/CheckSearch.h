#pragma once
// What the check functions share: the kind of check icon shown over the
// player and the search for the first character, by ascending id, that the
// current object faces within that character's reach.

#include "Core/Types.h"
#include "framework/WorldInterface/CharacterType.h"
#include "world/Character/CCharacter.h"
#include "world/CharacterMgr/CCharacterMgr.h"

#include <memory>

// Kinds of the check icon as the checks read them: 0 shows that nothing may
// be checked; 2 asks for a gimmick holding an item, 1 and 3 for any gimmick;
// with 2 and 4 items and item icons can be checked too.
namespace checkicon {
constexpr i32 kNothing = 0;
constexpr i32 kPlain = 1;
constexpr i32 kItem = 2;
constexpr i32 kPlainToo = 3;
constexpr i32 kItemIcon = 4;
inline bool letsItemsBeChecked(i32 kind) { return kind == kItem || kind == kItemIcon; }
} // namespace checkicon

// The interaction icon's kind; -1 while no icon is shown.
i32 shownIconKind();

// The id of the first character of `type` that `accept` takes and that lies
// in front of `viewer` (CCharacter::isInFront); -1 when none does.
template <class Accept>
i32 findInFront(CharacterType type, const std::shared_ptr<CCharacter>& viewer, Accept&& accept)
{
    if (!g_charMgr || !viewer || u32(type) >= u32(CCharacterMgr::kTypeCount))
        return -1;
    for (const auto& [id, c] : g_charMgr->characters[size_t(type)])
        if (c && accept(*c) && c->isInFront(viewer))
            return id;
    return -1;
}
