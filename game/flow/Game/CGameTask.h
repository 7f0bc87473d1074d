#pragma once
// The scene that runs the game itself, from the title (or a script's change
// of scene) until the game returns to the title: it owns the current area
// map, runs the area's map script, moves between play, the area change, the
// menu screens and the way home, and calls the world once per frame in a
// fixed order. Its play step holds the player's death and restart.

#include "Core/File/RefPtr.h"
#include "Core/Math/Mtx44.h"
#include "Core/Types.h"
#include "flow/Game/GameTaskState.h"
#include "framework/Scene/CSceneTask.h"

#include <memory>

class CCharacter;
class CMap;
class PixieInstance;
class ScriptContext;

class CGameTask : public CSceneTask {
public:
    static constexpr i32 kDeathCounterMax = 80;
    // The achievement block's counters the scene keeps.
    static constexpr i32 kDogWalkCounter = 8;
    static constexpr i32 kDeathCounter = 9;

    CGameTask();
    // The death display, the loading display, the map, then the map script.
    ~CGameTask() override;

    void enter() override;
    void update() override;
    void draw() override;
    void drawSkipped() override;
    void drawDarkness() override;
    void drawScene() override;
    // Fills a light-cone request for the player's hand light; no pass calls it.
    void drawPlayerLight() override;

    i32 state = GAME_TASK_STATE_START;
    i32 requestedState = -1;
    i32 returnHomeFrames = 0;
    i32 deathDelayFrames = 0;
    std::shared_ptr<ScriptContext> mapScript;
    std::shared_ptr<CMap> map;
    i32 hideFrames = 0;
    RefPtr<PixieInstance> loadingAnim;
    RefPtr<PixieInstance> deathAnim;

private:
    // The requested state's entry action.
    void enterState();
    void updateStart();
    void continueGame();
    void updateMapScript();
    void updateMapLeave();
    void updateMapLoad();
    void updateMapEnterScript();
    void updateMapEnter();
    void updateMenu();
    void updateReturnHome();
    // The map holder's release step and the animations' update.
    void commonTail();

    // One play frame; false on the frame that opens the item-gain popup's
    // item page, which skips the common tail.
    bool updatePlay();
    // The live player's step; false as above.
    bool liveStep(const std::shared_ptr<CCharacter>& player);
    void updateHiding(const std::shared_ptr<CCharacter>& player);
    // The menu requests and the pause input; false as above.
    bool menuInput(const std::shared_ptr<CCharacter>& player);
    void countDogWalk();
    // False while the death display is held (the play tail waits).
    bool deathStep(const std::shared_ptr<CCharacter>& player);
    void startDeath();
    void restart(const std::shared_ptr<CCharacter>& player);
    void restartAtPoint(const std::shared_ptr<CCharacter>& player);
    void countDeath();
    void playTail();

    void releaseDeathDisplay();
    // A display of object `object` of "ch<file>.pxd" built on the workers,
    // at the screen centre; empty without the file or a free instance.
    RefPtr<PixieInstance> makeDisplay(i32 file, const char* object) const;
    void setUpLoadingDisplay() const;
    void clearHeartBeatFix() const;
    // Message windows, heartbeat fix and temporary variables, as an area is left or entered.
    void clearAreaState() const;

    // Hiding draw and the normal draw of the play state, and their common tail.
    void drawHiding();
    void drawNormal();
    void drawPlayTail();
    void drawMonochrome();
    void drawFinalComposite();
    // The zoomed view (or the full one) into the screen view, with its projection.
    void setZoomedView(bool projection) const;
    void setFullView(bool projection) const;
    void setProjection(const Mtx44& m) const;

    // Set on the first death frame, cleared wherever the death display is
    // released: without a display the first-frame actions would repeat.
    bool m_deathStarted = false;
};
