/*
 * Adapts a Pixie instance to the window frame interface. load finds the animation file among the
 * loaded resources, creates the instance and gives it its fixed place; the remaining methods
 * forward to that instance. Which animation is running, and whether it has ended, is read from the
 * instance and not stored here.
 */
#include "framework/Text/CPixieWindowFrame.h"

#include "Pixie/PixieMgr.h"
#include "Pixie/PixieNameKey.h"
#include "Pixie/PixieSystem.h"
#include "framework/Resource/CResourceMgr.h"
#include "framework/ResourceFiles/CCharaAnimFile.h"

namespace {

constexpr const char* kFrameFile = "ch6110.pxd";
constexpr const char* kFramePart = "6110";
constexpr f32 kFrameX = 480.0f;
constexpr f32 kFrameY = 272.0f;

} // namespace

// The instance must not be null, because the methods use it untested; load checks this before
// constructing.
CPixieWindowFrame::CPixieWindowFrame(RefPtr<PixieInstance> instance) : instance(std::move(instance)) {}

std::unique_ptr<CPixieWindowFrame> CPixieWindowFrame::load()
{
    if (!g_resourceMgr || !g_pixieMgr)
        return nullptr;
    auto* file = dynamic_cast<CCharaAnimFile*>(g_resourceMgr->find(kFrameFile));
    if (!file)
        return nullptr;
    // Held while the instance binds to the animation data.
    ++file->refs;
    RefPtr<PixieInstance> made;
    g_pixieMgr->createInstance(&made, file->id, makeNameKey(kFramePart));
    // Given back before the result is tested, so a failed creation does not keep the extra
    // reference.
    --file->refs;
    if (!made)
        return nullptr;
    made->x = kFrameX;
    made->y = kFrameY;
    made->depth = 0.0f;
    made->scaleX = 1.0f;
    made->scaleY = 1.0f;
    made->enabled = 0;
    return std::make_unique<CPixieWindowFrame>(std::move(made));
}

i32 CPixieWindowFrame::currentAnimation() const { return static_cast<i32>(instance->animationId); }

void CPixieWindowFrame::setAnimation(i32 number)
{
    instance->setAnimation(static_cast<u16>(number), false);
    // The next list building must pick the new animation up.
    instance->control |= 0x01;
}

bool CPixieWindowFrame::finished() const { return instance->ended != 0; }

void CPixieWindowFrame::setVisible(bool visible) { instance->enabled = visible ? 1 : 0; }

void CPixieWindowFrame::draw(CDrawContext* context)
{
    // The context is handed over before each draw, so it may differ from frame to frame.
    instance->drawContext = context;
    instance->draw(-1);
}
