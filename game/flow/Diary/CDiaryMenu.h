#pragma once
// The protagonist's diary, one animation per page. A script opens it on one
// page (requestedPage 0 or more: no paging); the pause menu opens it with -1
// to leaf through every unlocked page. The second player group only ever
// has page 1.

#include "Core/File/RefPtr.h"
#include "Core/Types.h"
#include "flow/Menu/CMenuAnimFile.h"
#include "flow/Menu/CMenuScreen.h"
#include "flow/Menu/MenuRect.h"

class PixieInstance;

class CDiaryMenu : public CMenuScreen {
public:
    enum State : i32 {
        kOpening = 1,
        kClosing = 2,
        kReading = 4,
        kTurningForward = 5,
        kTurningBack = 6,
    };
    static constexpr i32 kAnims = 5;

    explicit CDiaryMenu(i32 requestedPage);
    ~CDiaryMenu() override;

    void init() override;
    void update() override;
    void draw() override;
    void term() override;

    void setupPage();
    // The highest page the progress flags unlock; -1 for none.
    static i32 unlockedPage(i32 playerGroup);
    // The arrows' animation for the current page.
    i32 arrowAnimation() const;

    i32 state = 0;
    i32 pendingState = 0;
    i32 requestedPage = -1;
    i32 page = 1;
    i32 highestPage = -1;
    i32 targetPage = 0;
    u8 pageTurned = 0;
    i32 contentAnimation = -1;
    i32 playerGroup = 2;
    RefPtr<PixieInstance> anims[kAnims];
    MenuRect pageLeftRect, pageRightRect, backRect;

private:
    i32 contentFor(i32 base, i32 p) const;
    void updateReading();
    void updateTurning();

    CMenuAnimFile m_file;
};
