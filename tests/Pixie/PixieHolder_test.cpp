// Shared element holders: references acquire what they name once, cycles end,
// and the texture of an element lives by its draws and its holders.
#include "PixieTestSupport.h"

#include "Pixie/PixieElementHolder.h"
#include "Pixie/PixieResource.h"
#include "Pixie/PixieTextureElement.h"

#include <gtest/gtest.h>

using namespace pixietest;

namespace {

// Builds small files in memory, parses them and checks how long element holders, the resource and
// its textures live. Elements are addressed by their place in the parsed resource, where a file's
// objects come before its textures. Acquiring an element yields a shared holder that also holds
// what the element references; letting go of holders, or ticking the resource without draws, is
// what frees textures. Each test declares its bytes before the resource, so they outlive it.
std::shared_ptr<PixieResource> parse(const std::vector<u8>& bytes)
{
    return std::make_shared<PixieResource>(bytes.data(), u32(bytes.size()), "test.pxd");
}

tools::PxdObject objectReferencing(const std::string& name, std::vector<i32> refs)
{
    tools::PxdObject o;
    o.name = name;
    o.references = std::move(refs);
    return o;
}

TEST(PixieHolder, SelfAndMutualReferencesAcquireOnce)
{
    tools::PxdFile f;
    f.elements.push_back(objectReferencing("self", {0, 0}));
    // Objects 1 and 2 name each other and both name element 3, the texture that follows the three
    // objects.
    f.elements.push_back(objectReferencing("a", {2, 3}));
    f.elements.push_back(objectReferencing("b", {1, 3}));
    f.textures.push_back(tools::pxdTexture32("tex", 2, 2, std::vector<u8>(16, 1)));
    const std::vector<u8> bytes = tools::writePxd(f);
    auto r = parse(bytes);
    ASSERT_EQ(r->refusedCount, 0u);
    auto* tex = static_cast<PixieTextureElement*>(r->elements[3]);

    std::shared_ptr<PixieElementHolder> self = r->acquire(r->elements[0]);
    ASSERT_TRUE(self);
    EXPECT_TRUE(self->dependents.empty());

    std::shared_ptr<PixieElementHolder> a = r->acquire(r->elements[1]);
    ASSERT_EQ(a->dependents.size(), 2u);
    // Dependents stand in reference order: b from index 2 first, then the texture from index 3.
    std::shared_ptr<PixieElementHolder> b = a->dependents[0];
    EXPECT_EQ(b->element, r->elements[2]);
    // b skipped a (being made above it) and shares a's holder of the texture.
    ASSERT_EQ(b->dependents.size(), 1u);
    EXPECT_EQ(b->dependents[0], a->dependents[1]);
    EXPECT_EQ(tex->acquireCount, 1);
    // The live holder is handed out again.
    EXPECT_EQ(r->acquire(r->elements[2]), b);
    EXPECT_EQ(r->acquire(nullptr), nullptr);

    // The local b has to go as well, since its dependents include the texture's holder and would
    // keep the count at 1.
    b.reset();
    a.reset();
    EXPECT_EQ(tex->acquireCount, 0);
    self.reset();
    r->tick();
    EXPECT_TRUE(r->holders.empty());
}

TEST(PixieHolder, HoldersKeepTheResourceAlive)
{
    const std::vector<u8> bytes = fixtureBytes();
    auto r = parse(bytes);
    std::shared_ptr<PixieElementHolder> h = r->acquire(r->elements[fx::kObject]);
    std::weak_ptr<PixieResource> watch = r;
    r.reset();
    EXPECT_FALSE(watch.expired());
    h.reset();
    EXPECT_TRUE(watch.expired());
}

TEST(PixieTexture, IdleTexturesGoOnThe61stFrame)
{
    FakeTextures fake;
    tools::PxdFile f;
    f.textures.push_back(tools::pxdTexture32("tex", 2, 2, std::vector<u8>(16, 1)));
    const std::vector<u8> bytes = tools::writePxd(f);
    auto r = parse(bytes);
    auto* t = static_cast<PixieTextureElement*>(r->elements[0]);
    // The local reference ends when the lambda returns, so between draws the element's own
    // reference is what keeps the texture.
    auto draw = [&] {
        RefPtr<CGraResource> tex;
        t->getTexture(&tex);
        return bool(tex);
    };

    ASSERT_TRUE(draw());
    for (int frame = 1; frame <= 60; ++frame)
        r->tick();
    EXPECT_TRUE(t->texture);
    r->tick();
    EXPECT_FALSE(t->texture);
    EXPECT_EQ(fake.live, 0);

    // A draw restarts the count; a request holds the texture however long it idles.
    ASSERT_TRUE(draw());
    for (int frame = 0; frame < 30; ++frame)
        r->tick();
    ASSERT_TRUE(draw());
    t->request(1);
    for (int frame = 0; frame < 200; ++frame)
        r->tick();
    EXPECT_TRUE(t->texture);
    t->clearRequest();
    // Counting 61 ticks from the cleared request is enough whether or not the idle frames before
    // it counted.
    for (int frame = 0; frame < 61; ++frame)
        r->tick();
    EXPECT_FALSE(t->texture);

    // drop lets go at once, and so does the last holder.
    ASSERT_TRUE(draw());
    t->request(1);
    t->drop();
    EXPECT_FALSE(t->texture);
    EXPECT_EQ(t->requested, 0);
    std::shared_ptr<PixieElementHolder> h = r->acquire(t);
    ASSERT_TRUE(draw());
    // No tick is needed here: the texture goes as the last holder ends.
    h.reset();
    EXPECT_FALSE(t->texture);
    EXPECT_EQ(fake.live, 0);
    // Five draws make four textures, because the one after 30 idle frames found its texture still
    // there.
    EXPECT_EQ(fake.calls.size(), 4u);
}

TEST(PixieTexture, AnObjectPassesRequestsToWhatItReferences)
{
    const std::vector<u8> bytes = fixtureBytes();
    auto r = parse(bytes);
    auto* bc1 = static_cast<PixieTextureElement*>(r->elements[fx::kTexBc1]);
    r->elements[fx::kObject]->request(1);
    EXPECT_EQ(bc1->requested, 1);
    r->elements[fx::kObject]->drop();
    EXPECT_EQ(bc1->requested, 0);
}

} // namespace
