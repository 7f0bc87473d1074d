// The common-resource loader: everything the game needs before the title,
// one step per frame.
#include "flow/Boot/CBootTask.h"

#include "Core/File/FileMgr.h"
#include "Core/Pack/CMemPack.h"
#include "flow/Boot/BootWait.h"
#include "framework/Data/CCharacterDataBase.h"
#include "framework/Data/CDiscoverDataBase.h"
#include "framework/Data/CHoldDataBase.h"
#include "framework/Data/CItemConsumeDataBase.h"
#include "framework/Data/CPlayerDataBase.h"
#include "framework/Data/StringLists.h"
#include "framework/GameData/FlagListDataBase.h"
#include "framework/GraResTable/CGraResTable.h"
#include "framework/Resource/RequestShared.h"
#include "framework/ResourceFiles/CCharaAnimFile.h"
#include "framework/ResourceFiles/CRawDataFile.h"
#include "framework/ResourceFiles/CTextureFile.h"
#include "framework/ScriptMgr/CScriptMgr.h"
#include "framework/ScriptMgr/CScriptResource.h"
#include "framework/Sound/CGameSoundMgr.h"
#include "framework/Sound/SoundPreload.h"
#include "framework/Text/CMessageWindowMgr.h"
#include "world/CharacterMgr/CCharacterMgr.h"
#include "world/Item/CItemMgr.h"
#include "world/Map/CMapListDataBase.h"
#include "world/Map/CMapScrollXDataBase.h"
#include "world/Map/CMapScrollYDataBase.h"
#include "world/Map/MapTables.h"

#include <string>

namespace {

// One common texture: the file name without its extension, and the id its CTextureFile is created
// with.
struct TextureEntry {
    const char* name;
    i32 id;
};

// The array is sized by kCommonTextures, so the constant and the list must change together: a
// missing entry would be zero-filled, and building a std::string from its null name is undefined.
// Ids follow no order, and a row's position is only its index in commonTextures.
constexpr TextureEntry kCommonTextureTable[CBootTask::kCommonTextures] = {
    {"handylight", 200},
    {"handylight2", 201},
    {"handylightmask", 202},
    {"handylightmask2", 203},
    {"white", 0},
    {"black", 3},
    {"maskfilter", 100},
    {"tiltcoef", 102},
    {"collar", 220},
    {"maskfilter_b", 110},
    {"maskfilter_c", 111},
    {"maskfilter_room_1", 112},
    {"maskfilter_room_2", 113},
    {"maskfilter_room_3", 114},
    {"ui_minimap_1", 300},
    {"ui_minimap_2", 301},
    {"ui_minimap_old_1", 302},
    {"ui_minimap_old_2", 303},
    {"lead", 221},
    {"ui_rinBG", 308},
    {"keymapping", 700},
    {"ui_minimap_1_en", 304},
    {"ui_minimap_2_en", 305},
    {"ui_minimap_old_1_en", 306},
    {"ui_minimap_old_2_en", 307},
    {"ui_rinBG_en", 309},
};

// One item icon: the file name without extension, the texture id and the key it is registered
// under, as in ui_item3001 with id 10 and key 3001.
struct IconEntry {
    const char* name;
    i32 textureId;
    i32 key;
};

constexpr IconEntry kItemIconTable[] = {
    {"ui_item3001", 10, 3001},
    {"ui_item3002", 11, 3002},
    {"ui_item3003", 12, 3003},
    {"ui_item3004", 13, 3004},
    {"ui_item3005", 14, 3005},
    {"ui_item3006", 15, 3006},
    {"ui_item3007", 16, 3007},
    {"ui_item3008", 17, 3008},
    {"ui_itemselect", 20, 2},
    {"ui_itemfigures", 21, 3},
    {"ui_itemicon1", 30, 4},
    {"ui_itemicon1_en", 32, 5},
    {"ui_itemicon2", 31, 6},
};

CTextureFile* requestTexture(const std::string& file, i32 id) { return requestShared(file.c_str(), new CTextureFile(id)); }

// A waiting step over one resource: true once it settled, with the warning
// when it settled without loading.
bool waitFor(const CResourceFile* r, const char* fileName)
{
    if (!bootwait::settled(r))
        return false;
    // Callers move on to the next step as soon as this returns true, so the warning is logged once
    // and not on every frame of the wait.
    bootwait::reportIfNotLoaded(r, fileName);
    return true;
}

// A table step: true once loaded, or once it can never load (logged).
bool waitForTable(bool loaded, bool failed, const char* fileName)
{
    // Loaded is tested first, so a table that is in never produces a warning, whatever the failed
    // flag says.
    if (loaded)
        return true;
    if (!failed)
        return false;
    bootwait::reportMissing(fileName);
    return true;
}

void setFont(i32 slot, const CRawDataFile* data, const CTextureFile* texture)
{
    CMessageWindowMgr* windows = g_graResTable ? g_graResTable->messageWindowMgr : nullptr;
    // A font needs both its data and its texture. When either half is missing the slot is left as
    // it was, and the boot goes on.
    if (windows && data && data->loaded && texture && texture->texture)
        windows->setFont(slot, data, texture->texture.get());
}

} // namespace

bool CBootTask::loadCommonResources()
{
    // A case that breaks advances to the next step, while one that returns false is run again on
    // the next frame. Most work is therefore split in two: one step requests, the following one
    // waits. Anything that must happen once belongs after the wait's last return or in a step of
    // its own.
    switch (resourceStep) {
    case 0:
        if (g_scriptMgr)
            g_scriptMgr->requestScriptFile();
        break;
    case 1:
        // Without a script manager the null resource counts as settled, so the step warns and
        // passes.
        if (!waitFor(g_scriptMgr ? g_scriptMgr->scriptResource : nullptr, "script.lub"))
            return false;
        break;
    case 2:
        fontTexture = requestTexture("font.tga", 1);
        fontData = requestShared("font.plf", new CRawDataFile());
        tegakiTexture = requestTexture("tegaki.tga", 2);
        tegakiData = requestShared("tegaki.plf", new CRawDataFile());
        break;
    case 3: {
        // All four files must settle before any is reported; warning inside the first loop would
        // repeat the message on every frame another file is still loading. The names below follow
        // the same order as this array.
        const CResourceFile* fonts[] = {fontTexture, fontData, tegakiTexture, tegakiData};
        for (const CResourceFile* f : fonts)
            if (!bootwait::settled(f))
                return false;
        const char* names[] = {"font.tga", "font.plf", "tegaki.tga", "tegaki.plf"};
        for (i32 i = 0; i < 4; ++i)
            bootwait::reportIfNotLoaded(fonts[i], names[i]);
        // Slot 0 takes the font files and slot 1 the tegaki files, each independently, so one
        // broken pair does not cost the other.
        setFont(0, fontData, fontTexture);
        setFont(1, tegakiData, tegakiTexture);
        break;
    }
    case 4:
        for (i32 i = 0; i < kCommonTextures; ++i)
            commonTextures[i] = requestTexture(std::string(kCommonTextureTable[i].name) + ".tga",
                kCommonTextureTable[i].id);
        break;
    case 5:
        // As with the fonts, this loop only waits and the next one reports, which keeps it to one
        // warning per texture.
        for (const CResourceFile* t : commonTextures)
            if (!bootwait::settled(t))
                return false;
        for (i32 i = 0; i < kCommonTextures; ++i)
            bootwait::reportIfNotLoaded(commonTextures[i], (std::string(kCommonTextureTable[i].name) + ".tga").c_str());
        break;
    case 6:
        if (firstRun) {
            // The boot loaded the pack and ran the preload before the notice,
            // so the loading display is made in this same call.
            resourceStep = 8;
            // The inner call runs step 8 and raises the counter to 9. Returning its result
            // directly avoids the increment at the end, which would otherwise skip step 9.
            return loadCommonResources();
        }
        // Reached only when a save file exists; on a first run update() has already loaded the
        // pack in state 4.
        if (g_gameSoundMgr)
            g_gameSoundMgr->loadSePack("gamedata/SePack.arc");
        break;
    case 7:
        // The display is made before the wait on the preload so that it is on screen meanwhile.
        // The flag limits this to the step's first pass.
        if (loadingAnimPending) {
            makeLoadingDisplay();
            loadingAnimPending = 0;
        }
        if (!preloadSounds())
            return false;
        break;
    case 8:
        // Both paths meet here and replace the display with a fresh instance, whether it was made
        // in step 7 or back in state 5.
        makeLoadingDisplay();
        break;
    case 9:
        if (!stringListsLoaded())
            loadStringLists();
        break;
    case 10:
        if (!stringListsLoaded()) {
            // Lists that are neither all loaded nor failed are still on their way, so the step
            // waits.
            if (!stringListsFailed())
                return false;
            // One list failing says nothing of the other: it may still be
            // on its way, and only the lists that will never load are named.
            for (const CResourceFile* list : g_stringLists)
                if (!bootwait::settled(list))
                    return false;
            for (u32 i = 0; i < kStringListCount; ++i)
                if (!g_stringLists[i] || !g_stringLists[i]->loaded)
                    bootwait::reportMissing(kStringListFileNames[i]);
        }
        break;
    case 11:
        // Without an item manager this step and the next do nothing and the loader moves on.
        if (g_itemMgr)
            for (const IconEntry& icon : kItemIconTable)
                g_itemMgr->registerItemIcon(icon.textureId, icon.key, (std::string(icon.name) + ".tga").c_str());
        break;
    case 12:
        if (!g_itemMgr)
            break;
        if (!g_itemMgr->areIconsLoaded())
            return false;
        // The map can hold a null icon, so its name is read only after the check and a general
        // label stands in for it.
        for (const auto& [key, icon] : g_itemMgr->iconTextures)
            bootwait::reportIfNotLoaded(icon, icon ? icon->name : "an item icon");
        break;
    case 13:
        if (g_fileMgr) {
            // The pack is opened into charPack first because setPack() is given the pointer held
            // there. The member keeps its reference until the task is destroyed.
            g_fileMgr->openPack(charPack, "gamedata/char_lzs.arc", 1, 1, 0);
            g_fileMgr->setPack(charPack.get(), CCharaAnimFile::kAnimationPackSlot);
        }
        break;
    case 14:
        // Waits only while a pack exists that is neither ready nor failed. A null pack does not
        // wait and is reported below, just as a failed one is.
        if (charPack && !charPack->isReady() && !charPack->failed())
            return false;
        if (!charPack || !charPack->isReady())
            bootwait::reportMissing("char_lzs.arc");
        break;
    case 15:
        // Slot 0 is reused to hold the texture being waited for, which is possible because step 5
        // is done with the table's own entry. From here on commonTextures[0] no longer matches row
        // 0 of the table; after step 18 it holds scene_frame_01.dds.
        commonTextures[0] = requestTexture("scene_frame_00.dds", 101);
        break;
    case 16:
        if (!waitFor(commonTextures[0], "scene_frame_00.dds"))
            return false;
        break;
    case 17:
        commonTextures[0] = requestTexture("scene_frame_01.dds", 103);
        break;
    case 18:
        if (!waitFor(commonTextures[0], "scene_frame_01.dds"))
            return false;
        break;
    case 19:
        if (g_itemMgr) {
            g_itemMgr->loadItemDataBase();
            g_itemMgr->loadItemConsumeDataBase();
        }
        break;
    case 20:
        if (!g_itemMgr)
            break;
        // Both tables have to settle before initItems() runs. It is called even when one of them
        // failed, after the warnings.
        if (!bootwait::settled(g_itemMgr->itemTable) || !bootwait::settled(g_itemMgr->consumeTable))
            return false;
        bootwait::reportIfNotLoaded(g_itemMgr->itemTable, "ItemDataBase.dat");
        bootwait::reportIfNotLoaded(g_itemMgr->consumeTable, "ItemConsumeDataBase.dat");
        g_itemMgr->initItems();
        break;
    case 21:
        if (g_charMgr) {
            g_charMgr->loadCharacterDB();
            g_charMgr->loadDiscoverDB();
            g_charMgr->loadPlayerDB();
            g_charMgr->loadHoldDB();
        }
        break;
    case 22: {
        // The usual case leaves at once when everything is loaded. Otherwise each table is checked
        // for itself, so that one failure does not end the wait for the other three.
        if (!g_charMgr || g_charMgr->isDBLoaded())
            break;
        // The order must match the names array below, since the warnings pair the two by index.
        const CResourceFile* tables[] = {g_charMgr->characterDB, g_charMgr->discoverDB, g_charMgr->playerDB,
            g_charMgr->holdDB};
        for (const CResourceFile* t : tables)
            if (!bootwait::settled(t))
                return false;
        const char* names[] = {"CharacterDataBase.dat", "DiscoverDataBase.dat", "PlayerDataBase.dat",
            "HoldDataBase.dat"};
        for (i32 i = 0; i < 4; ++i)
            bootwait::reportIfNotLoaded(tables[i], names[i]);
        break;
    }
    // From here the map and flag tables follow one pattern: an even step counts as the wait for
    // the load begun in the odd step before it.
    case 23: loadMapListDataBase(); break;
    case 24:
        if (!waitForTable(mapListDataBaseLoaded(), mapListDataBaseFailed(), "MapListDataBase.dat"))
            return false;
        break;
    case 25: loadMapScrollXDataBase(); break;
    case 26:
        if (!waitForTable(mapScrollXDataBaseLoaded(), mapScrollXDataBaseFailed(), "MapScrollX.dat"))
            return false;
        break;
    case 27: loadMapScrollYDataBase(); break;
    case 28:
        if (!waitForTable(mapScrollYDataBaseLoaded(), mapScrollYDataBaseFailed(), "MapScrollY.dat"))
            return false;
        break;
    case 29: loadFlagListDataBase(); break;
    case 30:
        if (!waitForTable(flagListDataBaseLoaded(), flagListDataBaseFailed(), "FlagListDataBase.dat"))
            return false;
        break;
    case 31:
    // These two steps do no work and take one frame each.
    case 32: break;
    // Step 33 lands here. The counter is left alone, so any further call also returns true.
    default: return true;
    }
    // Reached only through a break, so a waiting step that returned false keeps its number.
    ++resourceStep;
    return false;
}
