/*
 * Holds one shared table through g_flagListDB, giving up the old reference before requesting anew.
 */
#include "framework/GameData/FlagListDataBase.h"

#include "framework/Data/CHoldDataBase.h"
#include "framework/Resource/CResourceMgr.h"
#include "framework/Resource/RequestShared.h"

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
    g_flagListDB = requestShared(kFileName, new CHoldDataBase);
}

bool flagListDataBaseLoaded() { return g_flagListDB && g_flagListDB->loaded; }

// A null pointer counts as failed, not as still loading, so a wait for either answer can end.
bool flagListDataBaseFailed() { return !g_flagListDB || g_flagListDB->failed(); }
