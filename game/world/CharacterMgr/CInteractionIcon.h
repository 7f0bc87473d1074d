#pragma once
// The animated check icon over the main player while an interaction is
// possible. The character manager makes it, gives it the interaction state
// and the wanted kind every frame, and deletes it once it has closed.

#include "Core/File/RefPtr.h"
#include "Core/Types.h"
#include "Pixie/PixieInstance.h"

#include <array>

class CCharaAnimFile;

class CInteractionIcon {
public:
    enum Phase : i32 { kShown = 0, kOpening = 1, kClosing = 2, kChangingOut = 3, kChangingIn = 4 };
    static constexpr i32 kKinds = 5;
    // The kind that stands in for one outside the five.
    static constexpr i32 kCheckKind = 1;

    // Takes one count of the resident "ch6000.pxd" for as long as it lives;
    // without that file the icon has no animation and still steps.
    CInteractionIcon(i32 interactionState, i32 kind, bool fixed);
    ~CInteractionIcon();
    CInteractionIcon(const CInteractionIcon&) = delete;
    CInteractionIcon& operator=(const CInteractionIcon&) = delete;

    void setPhase(i32 p);
    void update();
    // The animation of the kind (the check icon's for a kind outside the
    // five: scripts fix the kind with any number) in phase p.
    u16 animationOf(i32 kindShown, i32 p) const;

    RefPtr<PixieInstance> pixie;
    i32 phase = kOpening;
    i32 kind = 0;
    i32 nextKind = 1;
    i32 pendingKind = -1;
    i32 fixedKind = -1;
    std::array<i32, kKinds> baseAnimations{10, 100, 110, 120, 130};
    i32 interactionState = 0;
    u8 closeRequest = 0;
    u8 ended = 0;

private:
    void play(u16 animation);
    f32 currentFrame() const;

    CCharaAnimFile* m_file = nullptr;
};
