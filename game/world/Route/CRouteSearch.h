#pragma once
// A grid search for routes around walls over 76 x 50 cells of 32 pixels, a
// bounded number of expansions per frame, one request at a time, each
// requester called back when its search ends. Nothing is allocated while
// searching: the nodes live in one array and the open list in a fixed pool.

#include "Core/Types.h"
#include "world/Route/RouteNode.h"
#include "world/Route/RouteRequest.h"

#include <array>
#include <list>
#include <memory>

class CRouteSearch {
public:
    static constexpr i32 kColumns = 76;
    static constexpr i32 kRows = 50;
    static constexpr i32 kNodes = kColumns * kRows;
    static constexpr i32 kPoolEntries = 2048;
    static constexpr i32 kExpansionsPerCall = 16;
    static constexpr f32 kCellSize = 32.0f;

    struct OpenEntry {
        RouteNode* node = nullptr;
        OpenEntry* prev = nullptr;
        OpenEntry* next = nullptr;
    };

    CRouteSearch();

    // Once a frame: drops requests whose requester is gone, advances the
    // first one and, when its search has ended, calls it back.
    void processRequests();
    // True when the search has ended, found or not.
    bool search(RouteRequest& request);
    // No map: clear. Otherwise clear unless the map's long line test meets a wall.
    static bool isLineClear(const RoutePoint& from, const RoutePoint& to);
    void initNodePool();

    std::array<RouteNode, kNodes> nodes;
    i32 nodeCount = 0;
    i32 expansionCount = 0;
    std::array<OpenEntry, kPoolEntries> pool;
    std::array<OpenEntry*, kPoolEntries> freeEntries{};
    i32 freeCount = 0;
    OpenEntry* head = nullptr;
    OpenEntry* tail = nullptr;
    std::list<std::weak_ptr<RouteRequest>> requests;

private:
    // Cells lie on the grid only with finite coordinates in its columns and rows.
    static bool onGrid(const RouteCell& cell);
    RouteNode& nodeAt(const RouteCell& cell);
    bool begin(RouteRequest& request);
    // False when the pool has no entry left.
    bool pushOpen(RouteNode& node);
    OpenEntry* bestOpen() const;
    void removeOpen(OpenEntry* entry);
    void expand(RouteNode& node, const RouteCell& goal, bool* poolExhausted);
};

extern CRouteSearch* g_routeSearch;
