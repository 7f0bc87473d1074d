#pragma once
// The menu screens the manager builds, by number; -1 is none.

#include "Core/Types.h"

enum MenuKind : i32 {
    MENU_KIND_NONE = -1,
    MENU_KIND_PAUSE = 0,
    MENU_KIND_TITLE = 1,
    MENU_KIND_ITEM_KEY = 2,
    MENU_KIND_ITEM_COLLECTION = 3,
    MENU_KIND_ITEM_CONSUME = 4,
    MENU_KIND_DIARY = 5,
    MENU_KIND_MAP = 6,
    MENU_KIND_TALISMAN = 7,
};
