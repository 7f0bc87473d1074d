/*
 * Finds paths with an A* search over a grid of cells, spread over frames. processRequests gives
 * the first live request a limited number of expansions; search calls begin once, then keeps
 * taking the best open node and lets expand reach its neighbours where no wall is hit. Nodes and
 * the pooled open list are shared by the requests, so one search has to end before another begins.
 * Finished paths are read backwards through the nodes' parents.
 */
#include "world/Route/CRouteSearch.h"

#include "world/Map/CMap.h"
#include "world/Map/CMapHolder.h"

#include <algorithm>
#include <cmath>

CRouteSearch* g_routeSearch = nullptr;

namespace {

constexpr i32 kUnreached = 99999;

struct Step {
    f32 dx, dy;
    i32 cost;
};
// A diagonal costs 14 against 10, close to the square root of 2. Straight steps come first, so
// begin prefers them when it moves a blocked goal.
constexpr Step kSteps[8] = {{-32, 0, 10}, {0, -32, 10}, {0, 32, 10}, {32, 0, 10}, {-32, -32, 14}, {-32, 32, 14},
    {32, -32, 14}, {32, 32, 14}};

RouteCell stepped(const RouteCell& c, const Step& s)
{
    return {c.column + s.dx / CRouteSearch::kCellSize, c.row + s.dy / CRouteSearch::kCellSize};
}

RoutePoint stepped(const RoutePoint& p, const Step& s) { return {p.x + s.dx, p.y + s.dy, p.z}; }

// The larger axis distance in cells, truncated: 5 columns and 3 rows give 5.
i32 estimate(const RouteCell& from, const RouteCell& goal)
{
    return i32(std::max(std::fabs(goal.column - from.column), std::fabs(goal.row - from.row)));
}

std::shared_ptr<CMap> currentMap() { return g_mapHolder ? g_mapHolder->getMap().lock() : nullptr; }

} // namespace

CRouteSearch::CRouteSearch()
{
    for (RouteNode& node : nodes)
        node.g = node.h = kUnreached;
    initNodePool();
}

void CRouteSearch::initNodePool()
{
    // Refilled in entry order, so the highest entry is taken first.
    for (i32 i = 0; i < kPoolEntries; ++i) {
        pool[size_t(i)] = OpenEntry{};
        freeEntries[size_t(i)] = &pool[size_t(i)];
    }
    freeCount = kPoolEntries;
    head = tail = nullptr;
}

bool CRouteSearch::isLineClear(const RoutePoint& from, const RoutePoint& to)
{
    const std::shared_ptr<CMap> map = currentMap();
    return !map || !map->isHitLineLong(from.x, from.y, to.x, to.y);
}

bool CRouteSearch::onGrid(const RouteCell& c)
{
    return std::isfinite(c.column) && std::isfinite(c.row) && c.column >= 0.0f && c.column < f32(kColumns) &&
           c.row >= 0.0f && c.row < f32(kRows);
}

// A fractional row carries over into columns: row 1.5 at column 0 lands half a row beyond the
// start of row 1. The clamp keeps a carry past the last node inside the array.
RouteNode& CRouteSearch::nodeAt(const RouteCell& c)
{
    // Taken as the grid takes it: multiplied out in floating point, then truncated.
    const i32 index = i32(c.row * f32(kColumns) + c.column);
    return nodes[size_t(std::clamp(index, 0, kNodes - 1))];
}

// False means the pool is spent and the node is not in the list. New entries go to the tail, so
// the list stays in order of arrival, which settles full ties in bestOpen.
bool CRouteSearch::pushOpen(RouteNode& node)
{
    if (freeCount == 0)
        return false;
    OpenEntry* entry = freeEntries[size_t(--freeCount)];
    *entry = OpenEntry{&node, tail, nullptr};
    if (tail)
        tail->next = entry;
    else
        head = entry;
    tail = entry;
    return true;
}

// The entry is cleared and becomes the next one handed out, so a caller must take the node from it
// first.
void CRouteSearch::removeOpen(OpenEntry* entry)
{
    (entry->prev ? entry->prev->next : head) = entry->next;
    (entry->next ? entry->next->prev : tail) = entry->prev;
    *entry = OpenEntry{};
    freeEntries[size_t(freeCount++)] = entry;
}

// The list is unsorted, so a call reads it to the end. Costs are read through the node, so one
// lowered by expand counts at once. With f = 30 on both, g = 20 beats g = 10.
CRouteSearch::OpenEntry* CRouteSearch::bestOpen() const
{
    OpenEntry* best = nullptr;
    for (OpenEntry* e = head; e; e = e->next) {
        if (!best) {
            best = e;
            continue;
        }
        const i32 f = e->node->g + e->node->h;
        const i32 bestF = best->node->g + best->node->h;
        // Smallest f; on equal f the larger g; then the earlier entry.
        if (f < bestF || (f == bestF && e->node->g > best->node->g))
            best = e;
    }
    return best;
}

bool CRouteSearch::begin(RouteRequest& request)
{
    if (!onGrid(request.startCell) || !onGrid(request.goalCell))
        return false;
    // A line from the goal to itself tests whether the point is blocked. If so, the goal cell
    // moves to the first neighbour whose line is clear in both directions, while request.goal
    // keeps its position.
    if (!isLineClear(request.goal, request.goal)) {
        const std::shared_ptr<CMap> map = currentMap();
        bool moved = false;
        for (const Step& s : kSteps) {
            const RouteCell cell = stepped(request.goalCell, s);
            const RoutePoint point = stepped(request.goal, s);
            if (onGrid(cell) && isLineClear(point, request.goal) &&
                !(map && map->isHitLineLong(request.goal.x, request.goal.y, point.x, point.y))) {
                request.goalCell = cell;
                moved = true;
                break;
            }
        }
        if (!moved)
            return false;
    }
    nodes.fill(RouteNode{});
    nodeCount = 0;
    expansionCount = 0;
    // Entries left from an earlier search point at nodes just cleared, so the pool is refilled
    // before the start node goes in.
    initNodePool();
    RouteNode& start = nodeAt(request.startCell);
    start.position = request.start;
    start.cell = request.startCell;
    start.g = 0;
    start.h = estimate(request.startCell, request.goalCell);
    start.state = RouteNode::kOpen;
    pushOpen(start);
    nodeCount = 1;
    request.started = 1;
    return true;
}

void CRouteSearch::expand(RouteNode& node, const RouteCell& goal, bool* poolExhausted)
{
    ++expansionCount;
    for (const Step& s : kSteps) {
        const RouteCell cell = stepped(node.cell, s);
        if (!onGrid(cell))
            continue;
        const RoutePoint point = stepped(node.position, s);
        if (!isLineClear(node.position, point))
            continue;
        const i32 g = node.g + s.cost;
        RouteNode& next = nodeAt(cell);
        if (next.state == RouteNode::kNew) {
            ++nodeCount;
            next.position = point;
            next.cell = cell;
            next.g = g;
            next.h = estimate(cell, goal);
            next.parent = &node;
            next.state = RouteNode::kOpen;
            if (!pushOpen(next))
                *poolExhausted = true;
        } else if (g < next.g) {
            // A cheaper way in, say 24 instead of 28, replaces cost and parent. An open node keeps
            // its list entry; a closed one has left the list and must be queued again to pass the
            // lower cost on.
            next.position = point;
            next.cell = cell;
            next.g = g;
            next.parent = &node;
            if (next.state == RouteNode::kClosed) {
                next.state = RouteNode::kOpen;
                if (!pushOpen(next))
                    *poolExhausted = true;
            }
        }
    }
}

// True means finished, with or without a path; only reaching the goal cell sets the result. False
// means this call's expansions are used up and the next call goes on from the same nodes.
bool CRouteSearch::search(RouteRequest& request)
{
    if (!currentMap())
        return true;
    if (!request.started && !begin(request))
        return true;
    for (i32 i = 0; i < kExpansionsPerCall; ++i) {
        if (nodeCount >= kNodes)
            return true;
        OpenEntry* entry = bestOpen();
        if (!entry)
            return true;
        RouteNode& node = *entry->node;
        node.state = RouteNode::kClosed;
        removeOpen(entry);
        if (node.cell == request.goalCell) {
            // The result points into nodes, which the next begin clears, so the path must be read
            // before then.
            request.result = &node;
            return true;
        }
        bool poolExhausted = false;
        expand(node, request.goalCell, &poolExhausted);
        // An open list that cannot take more ends the search like an empty one.
        if (poolExhausted)
            return true;
    }
    return false;
}

void CRouteSearch::processRequests()
{
    requests.remove_if([](const std::weak_ptr<RouteRequest>& r) { return r.expired(); });
    for (std::weak_ptr<RouteRequest>& entry : requests) {
        // The lock keeps the request alive through its completion even if the owner lets go.
        const std::shared_ptr<RouteRequest> request = entry.lock();
        if (!request)
            continue;
        if (search(*request)) {
            // Dropped now; the list lets go of the entry on the next frame.
            entry.reset();
            if (request->completion)
                request->completion();
        }
        // Stops after one live request, finished or not, because another one's begin would wipe
        // the nodes of a search still under way.
        return;
    }
}
