#pragma once

// The base of everything the application runs each frame: the scenes and the
// system tasks. The base operations do nothing.
class CAppTask {
public:
    virtual ~CAppTask() = default;
    virtual void enter() {}
    virtual void leave() {}
    virtual void update() {}
    virtual void draw() {}
    // Instead of draw() on a frame whose draw is skipped.
    virtual void drawSkipped() {}
};
