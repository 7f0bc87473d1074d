#pragma once
// A map list held in memory as if loaded, and a map manager whose current
// map a test chooses: what the functions that tell areas apart read.

#include "world/Map/CMapListDataBase.h"
#include "world/Map/CMapMgr.h"
#include "world/Map/MapTables.h"
#include "writers/MapTableWriter.h"

#include <string>
#include <utility>
#include <vector>

namespace scriptapitest {

class ScriptMapList {
public:
    // Areas by map id and name (the area file's name without ".vlwk"); with
    // `ownMapMgr` the list's map manager becomes the current one.
    explicit ScriptMapList(const std::vector<std::pair<u32, std::string>>& areas, bool ownMapMgr = true)
        : m_ownMapMgr(ownMapMgr)
    {
        std::vector<tools::MapListEntry> entries(areas.size());
        for (size_t i = 0; i < areas.size(); ++i) {
            entries[i].id = areas[i].first;
            entries[i].name = areas[i].second;
        }
        m_bytes = tools::writeMapList(entries);
        m_table = new CMapListDataBase;
        m_table->onLoaded(m_bytes.data(), u32(m_bytes.size()), "MapListDataBase.dat", nullptr);
        m_table->data = m_bytes.data();
        m_table->size = u32(m_bytes.size());
        m_table->loaded = 1;
        g_mapListDB = m_table;
        if (m_ownMapMgr)
            g_mapMgr = &mapMgr;
    }
    ~ScriptMapList()
    {
        if (m_ownMapMgr)
            g_mapMgr = nullptr;
        g_mapListDB = nullptr;
        delete m_table;
    }
    ScriptMapList(const ScriptMapList&) = delete;
    ScriptMapList& operator=(const ScriptMapList&) = delete;

    CMapMgr mapMgr;

private:
    bool m_ownMapMgr;
    std::vector<u8> m_bytes;
    CMapListDataBase* m_table = nullptr;
};

} // namespace scriptapitest
