#include "framework/GameData/FlagListDataBase.h"

#include "framework/Data/CHoldDataBase.h"
#include "framework/Resource/CResourceMgr.h"

CHoldDataBase* g_flagListDB = nullptr;

namespace {
constexpr const char* kFileName = "FlagListDataBase.dat";
} // namespace

void loadFlagListDataBase()
{
    if (g_flagListDB) {
        g_flagListDB->refs -= 1;
        g_flagListDB = nullptr;
    }
    auto* table = new CHoldDataBase;
    if (g_resourceMgr && g_resourceMgr->request(kFileName, table)) {
        g_flagListDB = table;
        return;
    }
    // No manager, or a live table of that name took the reference instead.
    CResourceFile* live = g_resourceMgr ? g_resourceMgr->find(kFileName) : nullptr;
    auto* held = dynamic_cast<CHoldDataBase*>(live);
    if (live && !held)
        live->refs -= 1;
    delete table;
    g_flagListDB = held;
}

bool flagListDataBaseLoaded() { return g_flagListDB && g_flagListDB->loaded; }

bool flagListDataBaseFailed() { return !g_flagListDB || g_flagListDB->failed(); }
