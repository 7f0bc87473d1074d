#pragma once
// Keeps an explicit constant block alive for a few more frames after the draw
// that used it, so a caller may drop its own reference at once. Holders come
// from a pool of their own and go back to it when done.

#include "Core/App/CKeepAliveBase.h"
#include "Core/App/KeepAliveList.h"
#include "Core/Types.h"

class CGraConstBlock;

class CKeepAlive final : public CKeepAliveBase {
public:
    // Takes one more reference to `object`.
    CKeepAlive(CGraConstBlock* object, i32 frames);
    // Counts a frame down: true while frames were left before this tick;
    // otherwise drops the reference, returns the holder to its pool and
    // answers false.
    bool tick() override;

    i32 framesLeft;
    CGraConstBlock* object;

private:
    ~CKeepAlive() override;
};

// Appends a holder of `object` for `frames` more frames to `list`; nothing
// when there is no list or the pool gives no holder.
void addKeepAlive(KeepAliveList* list, CGraConstBlock* object, i32 frames);
