#pragma once
// A started Pixie runtime that loads one described file and evaluates an
// instance of one of its objects on the test's own thread.

#include "PixieMgrSupport.h"

#include "Pixie/PixieDrawNode.h"
#include "Pixie/PixieInstance.h"
#include "Pixie/PixiePartState.h"
#include "Pixie/PixieScratch.h"

#include <string>
#include <vector>

namespace pixietest {

// A textured quad part: `w` x `h` from the texture's top-left, at (x, y).
inline tools::PxdPart texPart(const std::string& name, i32 texture, i16 w, i16 h, f32 x = 0, f32 y = 0)
{
    return tools::pxdQuadPart(name, texture, w, h, x, y);
}

// One object "obj" with the given animations, then 16 x 16 texture "tex".
inline tools::PxdFile oneObject(std::vector<tools::PxdAnimation> animations)
{
    tools::PxdObject o;
    o.name = "obj";
    o.animations = std::move(animations);
    tools::PxdFile f;
    f.elements.push_back(o);
    f.textures.push_back(tools::pxdTexture32("tex", 16, 16, std::vector<u8>(16 * 16 * 4, 0xFF)));
    return f;
}

inline tools::PxdAnimation animation(u16 number, tools::PxdPart root)
{
    tools::PxdAnimation a;
    a.number = number;
    a.root = std::move(root);
    return a;
}

class PixieEvalTest : public PixieRuntime {
protected:
    void TearDown() override
    {
        instance = nullptr;
        PixieRuntime::TearDown();
    }
    // Loads `file` as resource 7 and evaluates `object` playing `number` at `frame`.
    PixieInstance& evaluate(const tools::PxdFile& file, u16 number, f32 frame, const char* object = "obj")
    {
        instance = nullptr;
        bytes = tools::writePxd(file);
        mgr->loadResource(7, files.open(bytes));
        mgr->createInstance(&instance, 7, makeNameKey(object));
        EXPECT_TRUE(instance);
        instance->setAnimation(number, false);
        EXPECT_EQ(instance->animationId, number);
        return again(frame);
    }
    // Evaluates the same instance again at `frame`.
    PixieInstance& again(f32 frame)
    {
        instance->setFrameF(frame);
        g_graFrameArena->advance(true);
        pixieFrame();
        instance->update();
        return *instance;
    }
    // The listed part with that name, or null.
    const PixiePartState* part(const char* name) const
    {
        for (i32 i = 0; i < instance->partCount; ++i)
            if (instance->parts[i]->name == makeNameKey(name))
                return instance->parts[i];
        return nullptr;
    }
    std::vector<std::string> listedNames() const
    {
        std::vector<std::string> out;
        for (i32 i = 0; i < instance->partCount; ++i) {
            char n[9];
            nameFromKey(instance->parts[i]->name, n);
            out.emplace_back(n);
        }
        return out;
    }

    std::vector<u8> bytes;
    RefPtr<PixieInstance> instance;
};

} // namespace pixietest
