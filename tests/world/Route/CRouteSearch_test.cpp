// The route search on a real area map: found goals and their costs, searches
// spread over frames, blocked goals moved, requesters that vanish, cells off
// the grid, a route around a wall, and no route without a map.
#include "world/Map/AreaFixture.h"

#include "world/Map/CMapHolder.h"
#include "world/Route/CRouteSearch.h"
#include "world/support/AreaWalls.h"

#include <gtest/gtest.h>

#include <memory>

using areatest::AreaTest;

namespace {

tools::AreaWall wall(i32 x1, i32 y1, i32 x2, i32 y2) { return worldtest::areaWall(1, 0, x1, y1, x2, y2); }

class RouteSearch : public AreaTest {
protected:
    void SetUp() override
    {
        AreaTest::SetUp();
        g_mapHolder = new CMapHolder();
        search = std::make_unique<CRouteSearch>();
    }
    void TearDown() override
    {
        search.reset();
        delete g_mapHolder;
        g_mapHolder = nullptr;
        map.reset();
        AreaTest::TearDown();
    }
    // A map of 10 x 7 blocks with the walls given for block (0, 0), loaded
    // there and made current.
    void loadMap(const std::vector<tools::AreaWall>& walls = {})
    {
        tools::AreaDescription a;
        a.width = 10;
        a.height = 7;
        a.blocks.resize(70);
        a.blocks[0].image.file = tools::solidBlockImage(0xFF102030u, 4, 4);
        a.blocks[0].walls = walls;
        writeArea("route.vlwk", a);
        map = std::shared_ptr<CMap>(open("route.vlwk").release());
        for (int i = 0; i < 20 && map->loadState != kMapRunning; ++i)
            frame(*map);
        ASSERT_EQ(map->loadState, kMapRunning);
        map->loadBlock(0, 0);
        for (int i = 0; i < 40 && !map->loadRequests.empty(); ++i)
            frame(*map);
        g_mapHolder->currentMap = map;
    }
    // A request between two cells, at the cells' corners in pixels.
    std::shared_ptr<RouteRequest> request(f32 c0, f32 r0, f32 c1, f32 r1)
    {
        auto r = std::make_shared<RouteRequest>();
        r->startCell = {c0, r0};
        r->goalCell = {c1, r1};
        r->start = {c0 * 32.0f + 16.0f, r0 * 32.0f + 16.0f, 0};
        r->goal = {c1 * 32.0f + 16.0f, r1 * 32.0f + 16.0f, 0};
        r->completion = [this] { ++callbacks; };
        search->requests.push_back(r);
        return r;
    }
    int framesUntilCalledBack(int most = 400)
    {
        for (int frame = 1; frame <= most; ++frame) {
            search->processRequests();
            if (callbacks)
                return frame;
        }
        return -1;
    }

    std::shared_ptr<CMap> map;
    std::unique_ptr<CRouteSearch> search;
    int callbacks = 0;
};

TEST_F(RouteSearch, NothingQueuedDoesNothing)
{
    loadMap();
    search->processRequests();
    EXPECT_EQ(search->nodeCount, 0);
    EXPECT_EQ(search->expansionCount, 0);
    EXPECT_EQ(search->nodes[0].g, 99999);
}

TEST_F(RouteSearch, AGoalOneCellAwayIsFoundInOneCall)
{
    loadMap();
    struct Case {
        f32 column, row;
        i32 g;
    };
    for (const Case& c : {Case{11, 10, 10}, Case{10, 11, 10}, Case{11, 11, 14}, Case{9, 9, 14}}) {
        callbacks = 0;
        auto r = request(10, 10, c.column, c.row);
        EXPECT_EQ(framesUntilCalledBack(1), 1);
        ASSERT_NE(r->result, nullptr);
        EXPECT_EQ(r->result->g, c.g);
        EXPECT_EQ(r->result->parent, &search->nodes[10 * 76 + 10]);
        search->processRequests(); // the finished entry leaves the list
        EXPECT_TRUE(search->requests.empty());
    }
}

TEST_F(RouteSearch, AFarGoalTakesSeveralFramesAndCallsBackOnlyAtTheEnd)
{
    loadMap();
    auto first = request(0, 0, 40, 30);
    auto second = request(5, 5, 6, 5);
    const int frames = framesUntilCalledBack();
    EXPECT_GT(frames, 1);
    EXPECT_EQ(callbacks, 1);
    ASSERT_NE(first->result, nullptr);
    EXPECT_EQ(first->result->g, 30 * 14 + 10 * 10);
    // The second waited its turn, untouched.
    EXPECT_EQ(second->started, 0);
    EXPECT_EQ(framesUntilCalledBack(), 1);
    EXPECT_EQ(callbacks, 2);
    EXPECT_NE(second->result, nullptr);
}

TEST_F(RouteSearch, ARouteGoesAroundAWall)
{
    // A wall across block (0, 0) from the top down to y 192, between the cells.
    loadMap({wall(128, 0, 128, 192)});
    auto r = request(2, 2, 5, 2);
    ASSERT_GT(framesUntilCalledBack(), 0);
    ASSERT_NE(r->result, nullptr);
    EXPECT_GT(r->result->g, 30); // longer than the straight three steps
    int steps = 0;
    for (const RouteNode* n = r->result; n->parent; n = n->parent, ++steps)
        EXPECT_FALSE(map->isHitLineLong(n->parent->position.x, n->parent->position.y, n->position.x,
            n->position.y));
    EXPECT_GT(steps, 3);
}

TEST_F(RouteSearch, ABlockedGoalMovesToItsFirstFreeNeighbourOrEndsTheSearch)
{
    // The goal point lies on a wall's line below its end: the cell to its
    // left is the first free neighbour; the point stays.
    loadMap({wall(176, 0, 176, 100), wall(0, 208, 250, 208), wall(208, 150, 208, 250)});
    auto moved = request(1, 1, 5, 4);
    moved->goal = {176.0f, 144.0f, 0};
    search->processRequests();
    EXPECT_EQ(moved->goalCell, (RouteCell{4, 4}));
    EXPECT_EQ(moved->goal.x, 176.0f);
    ASSERT_GT(framesUntilCalledBack(), 0);
    EXPECT_NE(moved->result, nullptr);

    // A goal at a crossing of two walls has no free neighbour.
    callbacks = 0;
    auto boxed = request(1, 1, 6, 6);
    boxed->goal = {208.0f, 208.0f, 0};
    EXPECT_EQ(framesUntilCalledBack(1), 1);
    EXPECT_EQ(boxed->result, nullptr);
    EXPECT_EQ(boxed->started, 0);
}

TEST_F(RouteSearch, CellsOffTheGridEndTheSearchWithoutResult)
{
    loadMap();
    const RouteCell cells[] = {{-1, 0}, {76, 0}, {0, -1}, {0, 50}, {75.5f, 49.5f}};
    for (size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        callbacks = 0;
        auto r = request(10, 10, 10, 10);
        r->goalCell = cells[i];
        EXPECT_EQ(framesUntilCalledBack(1), 1);
        EXPECT_EQ(r->result, nullptr);
        callbacks = 0;
        auto s = request(10, 10, 10, 10);
        s->startCell = cells[i];
        EXPECT_EQ(framesUntilCalledBack(1), 1);
        EXPECT_EQ(s->result, nullptr);
    }
    // Fractions within the grid are cells of it.
    callbacks = 0;
    auto edge = request(75, 49, 75, 49);
    edge->startCell = cells[4];
    edge->goalCell = cells[4];
    EXPECT_EQ(framesUntilCalledBack(1), 1);
    EXPECT_NE(edge->result, nullptr);
}

TEST_F(RouteSearch, AVanishedRequesterIsDroppedAndAnEmptyCallbackIsNotCalled)
{
    loadMap();
    auto gone = request(0, 0, 1, 0);
    gone.reset();
    auto silent = request(0, 0, 1, 0);
    silent->completion = nullptr;
    search->processRequests();
    EXPECT_NE(silent->result, nullptr);
    EXPECT_EQ(search->requests.size(), 1u); // the finished entry, let go
    search->processRequests();
    EXPECT_TRUE(search->requests.empty());
}

TEST_F(RouteSearch, WithoutAMapThereIsNoRoute)
{
    auto r = request(0, 0, 1, 0);
    EXPECT_EQ(framesUntilCalledBack(1), 1);
    EXPECT_EQ(r->result, nullptr);
    EXPECT_TRUE(CRouteSearch::isLineClear({0, 0, 0}, {100, 0, 0}));
}

} // namespace
