/*
 * Walks the list once per call, moving the index only past entries that stay, so an erase skips
 * nobody.
 */
#include "Core/App/KeepAliveList.h"

#include <cstddef>

KeepAliveList* g_keepAliveList = nullptr;

void tickKeepAliveList()
{
    if (!g_keepAliveList)
        return;
    KeepAliveList& list = *g_keepAliveList;
    for (std::size_t i = 0; i < list.size();) {
        if (list[i]->tick())
            ++i;
        else
            list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
    }
}
