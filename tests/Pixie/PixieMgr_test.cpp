// The manager's instance pool and its resources by id.
#include "PixieMgrSupport.h"

#include "Pixie/PixieElementHolder.h"
#include "Pixie/PixieObjectElement.h"
#include "Pixie/PixieResource.h"
#include "Pixie/PixieTextureElement.h"

#include <gtest/gtest.h>

#include <set>

using namespace pixietest;

namespace {

// Exercises the manager through a freshly started runtime for each test: lending instances from a
// fixed pool, and loading, replacing and unloading resources by id. Lending moves an instance from
// the free list to the active list and binds it to an object; dropping its last reference resets
// it and puts it back. A bound instance keeps its resource through a holder, so unloading an id
// removes it from lookup at once, while the data stays until the last holder goes.
class PixieMgrPool : public PixieRuntime {};

// Follows next until null, so an empty list gives 0; a list linked into a circle would never end.
size_t listLength(PixieInstance* head)
{
    size_t n = 0;
    for (; head; head = head->next)
        ++n;
    return n;
}

TEST_F(PixieMgrPool, LendsEveryInstanceOnceThenNull)
{
    loadFixture(1);
    std::vector<RefPtr<PixieInstance>> lent;
    std::set<PixieInstance*> distinct;
    for (int i = 0; i < 256; ++i) {
        // The vector has to keep each reference, or the instance would return at once and the next
        // pass would get the same one.
        lent.push_back(lend());
        ASSERT_TRUE(lent.back()) << i;
        distinct.insert(lent.back().get());
        // The newest instance heads the active list.
        EXPECT_EQ(mgr->activeHead, lent.back().get());
    }
    // The free list handed out the pool from its last element.
    EXPECT_EQ(lent.front().get(), &mgr->pool[255]);
    EXPECT_EQ(distinct.size(), 256u);
    EXPECT_EQ(mgr->freeHead, nullptr);

    RefPtr<PixieInstance> none = lend();
    EXPECT_FALSE(none);
    EXPECT_EQ(listLength(mgr->activeHead), 256u);

    PixieInstance* given = lent[100].get();
    // This was the last reference to an instance with older and newer neighbours in the active
    // list, so the return has to unlink it from the middle.
    lent[100] = nullptr;
    EXPECT_EQ(mgr->freeHead, given);
    EXPECT_EQ(listLength(mgr->activeHead), 255u);
    // The pool was empty but for this one, so the same instance must come back, counted for its
    // new owner alone.
    RefPtr<PixieInstance> again = lend();
    EXPECT_EQ(again.get(), given);
    EXPECT_EQ(again->refCount, 1);
}

TEST_F(PixieMgrPool, AReturnedInstanceComesBackWithItsDefaults)
{
    loadFixture(1);
    RefPtr<PixieInstance> p = lend();
    ASSERT_TRUE(p);
    ASSERT_NE(p->object, nullptr);
    ASSERT_TRUE(p->objectHolder);
    p->setAnimation(fx::kIdle, false);
    p->x = 5;
    p->speed = 3;
    p->colour = 0x12345678;
    p->enabled = 0;
    p->ownerDriven = 1;
    p->variantChoices[1] = 2;
    // Subscripting alone adds an entry, which is enough to show later that the return empties the
    // container.
    p->locators[3];
    // Reading through this pointer after the last release is valid because the instance is an
    // element of the manager's pool, which outlives its references.
    PixieInstance* raw = p.get();
    RefPtr<PixieInstance> second = p; // two references: the first release keeps it
    p = nullptr;
    EXPECT_EQ(raw->refCount, 1);
    EXPECT_EQ(raw->x, 5);
    second = nullptr;
    EXPECT_EQ(raw->refCount, 0);
    EXPECT_EQ(raw->animation, nullptr);
    EXPECT_EQ(raw->x, 0);
    EXPECT_EQ(raw->speed, 1.0f);
    EXPECT_EQ(raw->colour, 0xFFFFFFFFu);
    EXPECT_EQ(raw->enabled, 1);
    EXPECT_EQ(raw->ownerDriven, 0);
    EXPECT_TRUE(raw->variantChoices.empty());
    EXPECT_TRUE(raw->locators.empty());
    // Without this release an idle instance in the pool would keep an unloaded resource alive.
    EXPECT_FALSE(raw->objectHolder);
}

TEST_F(PixieMgrPool, SetAnimationSelectsByNumber)
{
    loadFixture(1);
    RefPtr<PixieInstance> p = lend();
    p->setAnimation(fx::kIdle, false);
    ASSERT_NE(p->animation, nullptr);
    EXPECT_EQ(p->animationId, fx::kIdle);
    // Keeping the frame folds it into one pass of the timeline (last keyframe at 20).
    p->frame = 37.6f;
    p->setAnimation(fx::kWalk, true);
    EXPECT_EQ(p->animationId, fx::kWalk);
    // 37.6 less one pass of 20 is 17.6, and the fraction is dropped as well, leaving 17.
    EXPECT_EQ(p->frame, 17.0f);
    p->frame = 4;
    // The fixture has no animation 9, so the request to keep the frame is overruled and the frame
    // goes back to 0.
    p->setAnimation(9, true);
    EXPECT_EQ(p->animation, nullptr);
    EXPECT_EQ(p->animationId, 0u);
    EXPECT_EQ(p->frame, 0.0f);

    // An unknown object or resource binds nothing, and nothing plays.
    RefPtr<PixieInstance> q;
    mgr->createInstance(&q, 1, makeNameKey("9999"));
    // Lending still succeeds; only the binding fails, so callers must check the object and not
    // just the instance.
    ASSERT_TRUE(q);
    EXPECT_EQ(q->object, nullptr);
    q->setAnimation(fx::kIdle, false);
    EXPECT_EQ(q->animation, nullptr);
    mgr->createInstance(&q, 42, makeNameKey("6110"));
    EXPECT_EQ(q->object, nullptr);
}

TEST_F(PixieMgrPool, ElementsByIdNameAndIndex)
{
    loadFixture(3);
    EXPECT_NE(mgr->getElement(3, 0), nullptr);
    // Index 6 is the last element of the fixture, which makes 7 the first one out of range.
    EXPECT_NE(mgr->getElement(3, 6), nullptr);
    EXPECT_EQ(mgr->getElement(3, 7), nullptr);
    EXPECT_EQ(mgr->getElement(3, -1), nullptr);
    EXPECT_EQ(mgr->getElement(4, 0), nullptr);
    EXPECT_EQ(mgr->findElement(3, makeNameKey("faces")), mgr->getElement(3, fx::kFaces));
    EXPECT_EQ(mgr->findElement(3, makeNameKey("nothing")), nullptr);
    EXPECT_EQ(mgr->findElement(4, makeNameKey("faces")), nullptr);
}

TEST_F(PixieMgrPool, UnloadingWhileInUseKeepsTheDataUntilTheLastHolder)
{
    const std::vector<u8> bytes = fixtureBytes();
    RefPtr<CFileHandle> file = files.open(bytes);
    CFileHandle* handle = file.get();
    mgr->loadResource(1, file);
    file = nullptr;
    RefPtr<PixieInstance> p = lend();
    ASSERT_NE(p->object, nullptr);
    // A plain pointer holds nothing, so it stays good below only through the holder inside p.
    const PixieObjectElement* object = p->object;

    mgr->unloadResource(1);
    EXPECT_EQ(mgr->findResource(1), nullptr);
    EXPECT_TRUE(mgr->files.empty());
    // The instance's object and the bytes it points into are still there.
    ASSERT_NE(handle->data, nullptr);
    EXPECT_EQ(object->animationCount, 2u);
    p->setAnimation(fx::kWalk, false);
    EXPECT_NE(p->animation, nullptr);

    // Rebinding (as a return does) lets go of the last holder: the bytes the
    // handle owned are freed and the handle knows it.
    p->setResource(1, makeNameKey("6110"));
    // Id 1 was unloaded above, so the rebinding finds nothing to bind and its one effect is to
    // release the old holder.
    EXPECT_EQ(p->object, nullptr);
    EXPECT_EQ(handle->data, nullptr);
    EXPECT_EQ(handle->ownsBuffer, 0);
}

TEST_F(PixieMgrPool, BytesTheHandleDoesNotOwnAreLeftAlone)
{
    std::vector<u8> bytes = fixtureBytes();
    RefPtr<CFileHandle> file = files.borrow(bytes);
    mgr->loadResource(1, file);
    mgr->unloadResource(1);
    // An owned buffer would have been freed and its pointer cleared; a borrowed one still belongs
    // to the vector.
    EXPECT_EQ(file->data, bytes.data());
}

TEST_F(PixieMgrPool, LoadingAnIdAgainReplacesItAndKeepsOneFile)
{
    const std::vector<u8> bytes = fixtureBytes();
    RefPtr<CFileHandle> first = files.open(bytes);
    RefPtr<CFileHandle> second = files.open(bytes);
    mgr->loadResource(1, first);
    RefPtr<PixieInstance> p = lend();
    // Taken after loading, so it includes what the manager holds; the replacement must lower it
    // even though p still uses the old resource.
    const u32 firstRefs = first->getRefCount();
    mgr->loadResource(1, second);
    EXPECT_EQ(mgr->files.size(), 1u);
    EXPECT_EQ(mgr->files[1], second);
    EXPECT_LT(first->getRefCount(), firstRefs);
    // The replaced resource still serves the instance bound to it.
    ASSERT_NE(first->data, nullptr);
    p->setAnimation(fx::kIdle, false);
    EXPECT_NE(p->animation, nullptr);
    p = nullptr;
    // The test still references this handle, so the bytes follow the life of the resource and not
    // that of the handle.
    EXPECT_EQ(first->data, nullptr);
    ASSERT_NE(second->data, nullptr);
    RefPtr<PixieInstance> q = lend();
    EXPECT_NE(q->object, nullptr);

    // The same handle loaded twice shares its bytes between both resources.
    mgr->loadResource(2, second);
    mgr->unloadResource(1);
    // This ends the resource that was under id 1, which q kept past its unloading. The bytes must
    // survive it, because the resource under id 2 reads the same buffer.
    q = nullptr;
    ASSERT_NE(second->data, nullptr);
    EXPECT_NE(mgr->getElement(2, 0), nullptr);
}

TEST_F(PixieMgrPool, UnknownIdsChangeNothingAndWaitForTheirLoad)
{
    mgr->unloadResource(9);
    EXPECT_TRUE(mgr->resources.empty());
    std::shared_ptr<PixieElementHolder> h;
    mgr->acquireElement(&h, 9, nullptr);
    EXPECT_FALSE(h);
    // Asking for an unknown id leaves an empty entry behind. The count is checked first because
    // the subscript on the next line would itself create one.
    ASSERT_EQ(mgr->resources.count(9), 1u);
    EXPECT_EQ(mgr->resources[9], nullptr);
    mgr->unloadResource(9); // an empty entry is not a loaded resource
    EXPECT_EQ(mgr->resources.count(9), 1u);
    loadFixture(9);
    ASSERT_NE(mgr->findResource(9), nullptr);
    // The same call that gave nothing before the load now yields a holder.
    mgr->acquireElement(&h, 9, mgr->getElement(9, fx::kObject));
    EXPECT_TRUE(h);
}

} // namespace

namespace {

TEST_F(PixieMgrPool, VariantChoicesRequestOnlyTheTexturesTheyPick)
{
    loadFixture(1);
    RefPtr<PixieInstance> p = lend();
    // Choices map the key of a variant set to the key of the variant wanted; this pair is the only
    // one of the three that picks a texture.
    p->variantChoices[makeNameKey("costume")] = makeNameKey("red");
    p->variantChoices[makeNameKey("faces")] = makeNameKey("red"); // a list, not a set
    p->variantChoices[makeNameKey("nothere")] = makeNameKey("red");
    p->requestVariantTextures(1);
    auto requested = [&](i32 index) {
        return static_cast<PixieTextureElement*>(mgr->getElement(1, index))->requested;
    };
    EXPECT_EQ(requested(fx::kTex32), 1);
    // These two stay at 0, which shows that the choices naming a list or an absent element were
    // passed over and that textures not picked are left alone.
    EXPECT_EQ(requested(fx::kTexPal4), 0);
    EXPECT_EQ(requested(fx::kTexBc1), 0);
}

} // namespace
