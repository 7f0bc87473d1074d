#pragma once
// The item manager as the framework uses it: its item table, in which the
// item-gain popups find the record of an item number, and the item wheel's
// per-frame step, draw and walks over the owned rows. The world's item
// manager implements this and registers itself in g_worldServices.

#include "Core/Types.h"
#include "framework/WorldInterface/CItemWheel.h"

class CPlayerDataBase;

class CItemMgrServices {
public:
    virtual ~CItemMgrServices() = default;

    // The table over "ItemDataBase.dat"; null when there is none.
    virtual const CPlayerDataBase* itemTable() = 0;
    // One frame of the wheel or popup: open, idle, rotate, close, the gain
    // display; state 7 means finished.
    virtual void updateItemWheel(CItemWheel& wheel) = 0;
    // The ring (states 1 to 5) or the popup (state 6) on the screen view;
    // nothing by default.
    virtual void drawItemWheel(const CItemWheel&) {}
    // The owned row after the selection in the ring, and the one before it;
    // the selection itself by default.
    virtual i32 nextOwnedIndex(const CItemWheel& wheel) { return wheel.selection; }
    virtual i32 previousOwnedIndex(const CItemWheel& wheel) { return wheel.selection; }
};
