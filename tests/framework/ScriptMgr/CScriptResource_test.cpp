/*
 * Loads a script bundle from a data file through the manager's resource request and checks the
 * loaded copy and its reference count. The fixture writes the file into the resource test world,
 * and the tests step that world until the resource is ready or has failed.
 */
#include "framework/ScriptMgr/CScriptResource.h"

#include "../Resource/ResourceTestWorld.h"
#include "framework/Script/CScriptHost.h"
#include "framework/ScriptMgr/CScriptMgr.h"
#include "writers/ScriptBundleWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

class ScriptResourceTest : public restest::ResourceWorld {
protected:
    void SetUp() override
    {
        ResourceWorld::SetUp();
        bundle = tools::buildScriptBundle({{"demo_0001", "function demo_0001() end"}});
        writeData("script.lub", bundle);
        mgr = new CScriptMgr;
    }
    void TearDown() override
    {
        delete mgr;
        ResourceWorld::TearDown();
    }

    bool ready(CScriptResource* r)
    {
        // Stepping also stops on failure, so a broken load ends the wait; the second check then
        // tells the two outcomes apart.
        return stepUntil([&] { return r->state == kResourceReady || r->failed(); }) && r->state == kResourceReady;
    }

    std::vector<u8> bundle;
    CScriptMgr* mgr = nullptr;
};

TEST_F(ScriptResourceTest, TheBundleIsAnAlignedCopyTheHostCanInstall)
{
    mgr->requestScriptFile();
    CScriptResource* r = mgr->scriptResource;
    ASSERT_NE(r, nullptr);
    ASSERT_TRUE(ready(r));
    ASSERT_NE(r->data, nullptr);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(r->data) % 16, 0u);
    ASSERT_EQ(r->size, bundle.size());
    EXPECT_TRUE(std::equal(bundle.begin(), bundle.end(), r->data));
    // The file handle is given up once the data has been copied.
    EXPECT_FALSE(r->file);

    CScriptHost host;
    EXPECT_TRUE(host.installBundle(r->data, r->size));
    EXPECT_NE(host.findChunk("demo_0001"), nullptr);
}

TEST_F(ScriptResourceTest, ARequestAgainDropsTheOldReference)
{
    mgr->requestScriptFile();
    CScriptResource* first = mgr->scriptResource;
    ASSERT_TRUE(ready(first));

    // Nobody else holds the old one: a new resource is loaded in its place.
    mgr->requestScriptFile();
    CScriptResource* second = mgr->scriptResource;
    ASSERT_NE(second, first);
    EXPECT_EQ(first->refs, 0);
    ASSERT_TRUE(ready(second));

    // Someone else holds it too: the live resource stays the bundle.
    second->refs += 1;
    mgr->requestScriptFile();
    EXPECT_EQ(mgr->scriptResource, second);
    EXPECT_EQ(second->refs, 2);
}

} // namespace
