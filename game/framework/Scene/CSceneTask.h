#pragma once
// The base of the game's scenes: the frame's draw context (the application's,
// not owned) and up to five render-target pairs (owned), with the scene's
// render passes. The composite renders the scene into pair 1 and builds the
// reduced copies its effects sample: pair 2 holds the half-size picture at
// (0, 0), the quarter-size one at (480, 0) and the eighth-size one at
// (720, 0); pair 3 keeps the quarter-size one it was made in.

#include "Core/Types.h"
#include "framework/App/CAppTask.h"

class CDrawContext;
class CRenderTargetPair;

class CSceneTask : public CAppTask {
public:
    static constexpr u32 kPairs = 5;
    static constexpr u32 kDarknessDefault = 0xFF84784Eu;

    CSceneTask();
    ~CSceneTask() override;

    // Clears pair 4 to the map's darkness colour (the default without a map).
    virtual void drawDarkness();
    // The scene's content, inside the pass the composite opens.
    virtual void drawScene() {}
    virtual void composite();
    virtual void drawPlayerLight() {}

    // Pair n (1 to 5), null when absent.
    CRenderTargetPair* pair(u32 n) const { return n >= 1 && n <= kPairs ? targetPairs[n - 1] : nullptr; }
    // Makes all five pairs; the fifth gets flag 1.
    void createPairs();
    // Opens a pass over the whole back buffer, cleared to black with depth 1.
    void beginBackBufferPass();

    CDrawContext* drawContext = nullptr;
    CRenderTargetPair* targetPairs[kPairs] = {};

protected:
    // What every scene draw does first: a fresh recording, and the screen view
    // aimed at this context on the plain 960 x 544 screen (scale 1).
    void beginSceneDraw();
    // Sorts and runs what was recorded.
    void endSceneDraw();
};
