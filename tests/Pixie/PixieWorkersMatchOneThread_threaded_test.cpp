// The workers build exactly what one thread builds: the draw lists, hit
// regions and locators of 64 instances, frame by frame, whichever thread
// served each instance and whatever scratch slice or region nodes it used.
#include "PixieMgrSupport.h"

#include "Pixie/PixiePartState.h"
#include "Pixie/PixieRecords.h"
#include "Pixie/PixieRegionPool.h"
#include "writers/PxdWriter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace pixietest;

namespace {

constexpr int kInstances = 64;
constexpr int kFrames = 200;
constexpr u16 kMany = 1, kFew = 2;

std::string numbered(const char* prefix, int n)
{
    std::string s = prefix;
    s += std::to_string(n);
    return s;
}

// Two animations over different part names, whose parts gain and lose hit
// regions between keyframes: the region lists and locators of an instance
// grow, shrink and change names from frame to frame.
std::vector<u8> sceneFile()
{
    using namespace tools;
    PxdFile f;
    PxdObject o;
    o.name = "scene";
    for (u16 number : {kMany, kFew}) {
        PxdAnimation a;
        a.number = number;
        a.keyframes = {{0, 1, 0, 0}, {40, 2, 0, 0}};
        a.root = pxdQuadPart("root", 1, 16, 16);
        a.root.keyframes[0].regionKind = 2;
        const int parts = number == kMany ? 7 : 3;
        for (int i = 1; i <= parts; ++i) {
            PxdPart p = pxdQuadPart(numbered(number == kMany ? "m" : "f", i), 1, 8, 8, f32(3 * i), f32(-2 * i));
            p.keyframes[0].regionKind = u8(i % 3);
            p.keyframes[0].regionIndex = u8(i * 3);
            p.keyframes[0].priority = i16(i % 2);
            PxdPartKeyframe later = p.keyframes[0];
            later.frame = u32(5 * i);
            later.rotation = f32(20 * i);
            later.regionKind = u8((i + 1) % 3);
            later.priority = i16(1 - i % 2);
            p.keyframes.push_back(later);
            a.root.children.push_back(p);
        }
        o.animations.push_back(a);
    }
    f.elements.push_back(o);
    f.textures.push_back(pxdTexture32("tex", 8, 8, pattern(256, 9)));
    return writePxd(f);
}

template <class T>
void put(std::string& out, const T& v)
{
    out.append(reinterpret_cast<const char*>(&v), sizeof v);
}

// Everything the owners read after a frame, as bytes.
std::string snapshot(const PixieInstance& p)
{
    std::string out;
    put(out, p.partCount);
    for (i32 i = 0; i < p.partCount; ++i) {
        const PixiePartState& s = *p.parts[i];
        put(out, s.name);
        put(out, s.priority);
        put(out, s.originX);
        put(out, s.originY);
        put(out, s.originDepth);
        if (s.vertices && !s.mesh)
            out.append(reinterpret_cast<const char*>(s.vertices), 4 * sizeof(PixieVertex));
    }
    put(out, p.regionHead->regionMask);
    for (const PixieRegionNode* r = p.regionHead->next; r; r = r->next) {
        put(out, r->regionKind);
        put(out, r->regionIndex);
        put(out, r->originX);
        put(out, r->originY);
        put(out, r->corners);
    }
    for (const auto& [name, at] : p.locators) {
        put(out, name);
        put(out, at);
    }
    return out;
}

class PixieWorkersMatch : public PixieRuntime {
protected:
    // One string per frame: the snapshots of every instance in lending order.
    std::vector<std::string> run(bool onWorkers)
    {
        std::vector<RefPtr<PixieInstance>> lent;
        for (int i = 0; i < kInstances; ++i) {
            RefPtr<PixieInstance> p;
            mgr->createInstance(&p, 1, makeNameKey("scene"));
            EXPECT_TRUE(p);
            p->setAnimation(i % 3 ? kMany : kFew, false);
            p->frame = f32(i % 40);
            p->speed = 1.0f + f32(i % 4) * 0.25f;
            p->x = f32(i * 5);
            p->y = f32(i % 8);
            lent.push_back(p);
        }
        std::vector<std::string> frames;
        for (int f = 0; f < kFrames; ++f) {
            g_graFrameArena->advance(true);
            pixieFrame();
            if (onWorkers) {
                mgr->runUpdate();
                mgr->runBuild();
            } else {
                for (auto& p : lent)
                    p->update();
                for (auto& p : lent)
                    p->buildDrawList();
            }
            std::string all;
            for (auto& p : lent)
                all += snapshot(*p);
            frames.push_back(all);
            // Between frames some instances change animation, so their part names change.
            PixieInstance& changed = *lent[size_t(f * 11) % lent.size()];
            changed.setAnimation(changed.animationId == kMany ? kFew : kMany, false);
        }
        lent.clear();
        EXPECT_EQ(g_pixieRegionPool->freeCount(), PixieRegionPool::kNodeCount);
        return frames;
    }
};

TEST_F(PixieWorkersMatch, DrawListsRegionsAndLocatorsAreThoseOfOneThread)
{
    mgr->loadResource(1, files.open(sceneFile()));
    // A first run lets textures and resources settle, so that both compared runs start alike.
    run(false);
    const std::vector<std::string> alone = run(false);
    const std::vector<std::string> workers = run(true);
    ASSERT_EQ(alone.size(), workers.size());
    for (size_t f = 0; f < alone.size(); ++f)
        ASSERT_EQ(alone[f], workers[f]) << "frame " << f;
    // The scene does have regions and locators to compare.
    EXPECT_GT(alone.back().size(), size_t(kInstances) * 200);
}

} // namespace
