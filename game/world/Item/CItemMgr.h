#pragma once
// What the player owns: the item tables and icons, counts per item and
// protagonist (kept in the game data's item block, so they are saved), got
// flags (in the flag block), the collection checks with their achievements,
// and the item names. The item wheel's step and draw live here too. Main
// thread only.

#include "Core/Types.h"
#include "world/Item/ItemConsumeRecord.h"
#include "world/Item/ItemRecord.h"

#include <map>

class CItemConsumeDataBase;
class CItemWheel;
class CPlayerDataBase;
class CTextureFile;

class CItemMgr {
public:
    // The item block holds counts for this many rows; later rows count 0.
    static constexpr i32 kCountedRows = 246;
    // Icon keys of the wheel's sheets.
    static constexpr i32 kSelectionFrameIcon = 2;
    static constexpr i32 kDigitSheetIcon = 3;

    // Registers itself with the framework's view of the world.
    CItemMgr();
    // Leaves the tables and icons to the resource manager.
    ~CItemMgr();
    CItemMgr(const CItemMgr&) = delete;
    CItemMgr& operator=(const CItemMgr&) = delete;

    bool loadItemDataBase();
    bool loadItemConsumeDataBase();
    void registerItemIcon(i32 textureId, i32 key, const char* fileName);
    // Failed icons count as finished (they draw nothing).
    bool areIconsLoaded() const;
    void initItems();

    i32 gain(i32 itemNo, i32 n);
    i32 consume(i32 itemNo);
    i32 decrementByIndex(i32 row);
    i32 setNum(i32 itemNo, i32 count, bool check);
    i32 setNumByIndex(i32 row, i32 count);
    i32 getNum(i32 itemNo) const;
    i32 getTotalNum(i32 attribute) const;
    const ItemRecord* findItemRecord(i32 itemNo) const;
    const ItemRecord* getItemRecordByIndex(i32 row) const;
    // The table row of an item number; -1 when it has none.
    i32 findRow(i32 itemNo) const;
    const char* getItemName(i32 itemNo) const;
    void checkCollections(i32 attribute, i32 itemNo);
    bool isPuzzleComplete() const;
    bool isRadioComplete() const;
    bool isRobotComplete() const;
    void integratePlayerItems();
    static bool isHouseItem(i32 itemNo);
    static bool isTalismanItem(i32 itemNo);

    // The row's count for the current protagonist.
    i32 rowCount(i32 row) const;
    // The item's maximum count with the talismans that raise it.
    i32 maxCount(const ItemRecord& record) const;
    bool isGot(i32 itemNo) const;
    // The got flag's byte as stored for the current protagonist; 0 for a
    // flag past the flag store.
    u8 gotFlagValue(i32 itemNo) const;
    // The item's record in the consumable table; null without the table, a
    // loaded index over whole records, or a record.
    const ItemConsumeRecord* findConsumeRecord(i32 itemNo) const;

    // The item wheel and the gain popup.
    void updateWheel(CItemWheel& wheel) const;
    void drawWheel(const CItemWheel& wheel) const;
    i32 nextOwnedIndex(const CItemWheel& wheel) const;
    i32 previousOwnedIndex(const CItemWheel& wheel) const;
    // A row the wheel lists: counted, of the wheel's attribute, owned.
    bool isWheelRow(i32 row) const;

    i32 recordCount = 0;
    std::map<i32, CTextureFile*> iconTextures;
    CPlayerDataBase* itemTable = nullptr;
    CItemConsumeDataBase* consumeTable = nullptr;
    i32 equippedIndex = -1;
    i32 wheelAttribute = -1;

private:
    void storeRowCount(i32 row, i32 count);
    void setGot(i32 itemNo);
    // The record's maximum applied to a new count, with the got flag and the
    // collection check for a positive one.
    i32 storeLimited(i32 row, const ItemRecord& record, i64 count, bool check);
    // The first `limit` eligible rows of a cyclic walk from the selection.
    void collectWheelRows(const CItemWheel& wheel, i32 limit, i32* rows, i32* found) const;
};

extern CItemMgr* g_itemMgr;
