#pragma once
// The window frame as a Pixie instance of the frame animation's part.

#include "Core/File/RefPtr.h"
#include "Pixie/PixieInstance.h"
#include "framework/Text/CWindowFrameAnimation.h"

#include <memory>

class CPixieWindowFrame final : public CWindowFrameAnimation {
public:
    explicit CPixieWindowFrame(RefPtr<PixieInstance> instance);

    // Makes the frame from the loaded "ch6110.pxd" (part "6110") at the
    // screen's centre, hidden; null when the file or an instance is missing.
    static std::unique_ptr<CPixieWindowFrame> load();

    i32 currentAnimation() const override;
    void setAnimation(i32 number) override;
    bool finished() const override;
    void setVisible(bool visible) override;
    void draw(CDrawContext* context) override;

    RefPtr<PixieInstance> instance;
};
