/*
 * Reads the check icon's kind afresh at each call.
 */
#include "script_api/CheckSearch.h"

#include "world/CharacterMgr/CInteractionIcon.h"

// Also -1 without a character manager.
i32 shownIconKind() { return g_charMgr && g_charMgr->interactionIcon ? g_charMgr->interactionIcon->kind : -1; }
