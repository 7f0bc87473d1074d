#pragma once
// The item manager as the framework uses it: its item table, in which the
// item-gain popups find the record of an item number, and the per-frame step
// of the item wheel. The world's item manager implements this and registers
// itself in g_worldServices.

class CItemWheel;
class CPlayerDataBase;

class CItemMgrServices {
public:
    virtual ~CItemMgrServices() = default;

    // The table over "ItemDataBase.dat"; null when there is none.
    virtual const CPlayerDataBase* itemTable() = 0;
    // One frame of the wheel or popup: open, idle, rotate, close, the gain
    // display; state 7 means finished.
    virtual void updateItemWheel(CItemWheel& wheel) = 0;
};
