// The list building (parts in draw order, locators, hit regions) and the
// events that the draw fires for part keyframes playback has passed.
#include "PixieMgrSupport.h"

#include "Pixie/PixiePartState.h"
#include "Pixie/PixieRecords.h"
#include "Pixie/PixieRegionPool.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace pixietest;

namespace {

class PixieDrawList : public PixieRuntime {
protected:
    void SetUp() override
    {
        PixieRuntime::SetUp();
        loadFixture(1);
        inst = lend();
        ASSERT_TRUE(inst);
    }
    void TearDown() override
    {
        inst = nullptr;
        PixieRuntime::TearDown();
    }
    RefPtr<PixieInstance> inst;
};

struct PartSetup {
    const char* name; // "" unnamed
    i32 priority;
    u8 regionKind, regionIndex;
};

TEST_F(PixieDrawList, PartsSortStablyAndPublishLocatorsAndRegions)
{
    const PartSetup setups[] = {
        {"a", 2, 0, 0},
        {"b", 0, 1, 3},
        {"", 2, 2, 15},
        {"", -1, 1, 16},  // no mask bit above 15
        {"e", 0, 1, 200}, // nor for an index that does not fit the mask at all
    };
    constexpr i32 n = 5;
    PixiePartKeyframe keys[n];
    PixiePartState states[n] = {};
    PixiePartState* list[n];
    for (i32 i = 0; i < n; ++i) {
        keys[i].regionKind = setups[i].regionKind;
        keys[i].regionIndex = setups[i].regionIndex;
        states[i].keyframe = &keys[i];
        states[i].priority = setups[i].priority;
        states[i].name = makeNameKey(setups[i].name);
        states[i].originX = 10.0f * i;
        states[i].originY = -1.0f * i;
        states[i].originDepth = 0.5f;
        for (int c = 0; c < 8; ++c)
            states[i].region[c] = f32(100 * i + c);
        list[i] = &states[i];
    }
    inst->parts = list;
    inst->partCount = n;
    inst->updated = 1;
    const u32 freeBefore = g_pixieRegionPool->freeCount();
    inst->buildDrawList();

    const std::vector<i32> wantOrder = {3, 1, 4, 0, 2};
    for (i32 i = 0; i < n; ++i)
        EXPECT_EQ(list[i], &states[wantOrder[i]]) << "position " << i;
    EXPECT_EQ(inst->updated, 0);
    ASSERT_EQ(inst->locators.size(), 3u);
    EXPECT_EQ(inst->locators[makeNameKey("b")].x, 10.0f);
    EXPECT_EQ(inst->locators[makeNameKey("e")].y, -4.0f);
    EXPECT_EQ(inst->locators[makeNameKey("a")].depth, 0.5f);

    // Each region is linked right after the head, so the list runs backwards.
    EXPECT_EQ(inst->regionHead->regionMask, u16((1u << 3) | (1u << 15)));
    const std::vector<i32> wantRegions = {2, 4, 1, 3};
    const PixieRegionNode* r = inst->regionHead->next;
    for (i32 want : wantRegions) {
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->regionKind, i8(setups[want].regionKind));
        EXPECT_EQ(r->regionIndex, i8(setups[want].regionIndex));
        EXPECT_EQ(r->originX, states[want].originX);
        EXPECT_EQ(r->corners[7], states[want].region[7]);
        r = r->next;
    }
    EXPECT_EQ(r, nullptr);
    EXPECT_EQ(g_pixieRegionPool->freeCount(), freeBefore - 4);

    // Nothing changed and nothing updated: the list stays as it is.
    inst->locators.clear();
    inst->buildDrawList();
    EXPECT_TRUE(inst->locators.empty());
    // A change bit rebuilds it, giving the old regions back first.
    inst->control = 0x01;
    inst->buildDrawList();
    EXPECT_EQ(inst->control, 0);
    EXPECT_EQ(inst->locators.size(), 3u);
    EXPECT_EQ(g_pixieRegionPool->freeCount(), freeBefore - 4);

    // With the pool empty the regions are left out; the locators are not.
    inst->partCount = 0;
    inst->control = 0x01;
    inst->buildDrawList();
    EXPECT_EQ(g_pixieRegionPool->freeCount(), freeBefore);
    std::vector<PixieRegionNode*> taken;
    while (PixieRegionNode* t = g_pixieRegionPool->take())
        taken.push_back(t);
    inst->partCount = n;
    inst->control = 0x01;
    inst->buildDrawList();
    EXPECT_EQ(inst->regionHead->next, nullptr);
    EXPECT_EQ(inst->regionHead->regionMask, 0);
    EXPECT_EQ(inst->locators.size(), 3u);
    for (PixieRegionNode* t : taken)
        g_pixieRegionPool->give(t);
    inst->parts = nullptr;
    inst->partCount = 0;
}

// Events by frame alone, over every part keyframe of the object.
tools::PxdFile eventFile()
{
    using namespace tools;
    PxdObject o;
    o.name = "7100";
    o.eventArea = {'a', '0', 0, 'a', '3', 0, 'a', '9', 0, 'b', '3', 0, 'x', '1', 0};
    PxdAnimation one;
    one.number = 1;
    one.keyframes = {{0, 1, 0, 0}, {9, 2, 0, 0}};
    one.root.name = "a";
    for (auto [frame, event] : {std::pair{0u, 0}, {3u, 3}, {9u, 6}}) {
        PxdPartKeyframe k;
        k.frame = frame;
        k.event = event;
        one.root.keyframes.push_back(k);
    }
    PxdPart b;
    b.name = "b";
    b.keyframes.push_back(PxdPartKeyframe{});
    b.keyframes[0].frame = 3;
    b.keyframes[0].event = 9;
    one.root.children.push_back(b);
    PxdAnimation two;
    two.number = 2;
    two.keyframes = {{0, 0, 0, 0}, {5, 8, 0, 0}};
    two.root.name = "x";
    two.root.keyframes.push_back(PxdPartKeyframe{});
    two.root.keyframes[0].frame = 1;
    two.root.keyframes[0].event = 12;
    o.animations = {one, two};
    PxdFile f;
    f.elements.push_back(o);
    return f;
}

TEST_F(PixieDrawList, EventsFireForTheFramesPlaybackPassed)
{
    mgr->loadResource(2, files.open(tools::writePxd(eventFile())));
    RefPtr<PixieInstance> p;
    mgr->createInstance(&p, 2, makeNameKey("7100"));
    ASSERT_TRUE(p);
    p->setAnimation(1, false);
    std::vector<std::string> fired;
    p->eventCallback = [&](const PixieEvent& e) {
        EXPECT_EQ(e.instance, p.get());
        ASSERT_GE(e.keyframeIndex, 0);
        fired.emplace_back(reinterpret_cast<const char*>(e.data));
    };
    auto stepAndDraw = [&] {
        pixieFrame();
        p->update();
        p->draw(-1);
    };
    struct Step {
        f32 setFrame; // < 0: as playback left it
        f32 speed;
        u32 colour;
        std::vector<std::string> want;
    };
    const Step steps[] = {
        {-1, 1.0f, 0xFFFFFFFFu, {"x1"}},   // another animation's keyframe counts by its frame
        {-1, 1.0f, 0xFFFFFFFFu, {}},
        {-1, 1.0f, 0xFFFFFFFFu, {"a3", "b3"}}, // equal frames in table order
        {-1, 1.0f, 0x00FFFFFFu, {}},           // alpha 0: no draw and no events
        // From 7 by 3: the loop back at 9 is met at once and wraps to 0, then
        // on to 2: the end of the timeline fires first, then its start.
        {7, 3.0f, 0xFFFFFFFFu, {"a9", "a0", "x1"}},
    };
    for (const Step& s : steps) {
        if (s.setFrame >= 0)
            p->setFrameF(s.setFrame);
        p->speed = s.speed;
        p->colour = s.colour;
        fired.clear();
        stepAndDraw();
        EXPECT_EQ(fired, s.want) << "frame " << p->previousFrame << " -> " << p->frame;
    }
    EXPECT_EQ(p->frame, 2.0f);
}

} // namespace
