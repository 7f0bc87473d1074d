#pragma once
// The base of every menu screen. A screen's constructor builds its members
// and runs its own init, so init runs before the screen has a draw context:
// whoever creates the screen stores one into it afterwards. A screen reports
// that it has closed by writing 1 or 2 into the menu manager's result; its
// owner then calls term and deletes it.

class CDrawContext;

class CMenuScreen {
public:
    CMenuScreen() = default;
    virtual ~CMenuScreen() = default;
    CMenuScreen(const CMenuScreen&) = delete;
    CMenuScreen& operator=(const CMenuScreen&) = delete;

    // Builds the screen's animations and its first state.
    virtual void init() {}
    // One frame of input and state.
    virtual void update() {}
    // Records the screen into drawContext.
    virtual void draw() {}
    // Releases what init made, before deletion.
    virtual void term() {}

    CDrawContext* drawContext = nullptr;
};
