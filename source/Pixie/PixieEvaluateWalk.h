#pragma once
// The walk over one instance's part trees for one frame: a transform node for
// every visible part, a part state for every listed one, and the objects that
// parts play nested. Everything it makes comes from the calling thread's
// scratch memory.
//
// Data is not trusted to be a tree: the child depth, the parts visited per
// walk and the nesting depth are bounded, and every list is appended to with
// a bound. The sibling chain is followed in a loop, since a chain may hold
// every part of an object.

#include "Core/Types.h"

#include <vector>

class PixieInstance;
class PixieElement;
class PixieObjectElement;
struct PixieDrawNode;
struct PixiePartState;
struct PixiePartKeyframe;
struct PixieNestedState;

// What a part passes on to its next sibling and to its children.
struct PixieEvalContext {
    f32 frame = 0;
    PixieDrawNode* parent = nullptr;
    u8 interpolation = 0;
    u8 filter = 1;
    u8 blend = 0;
};

// A part list being filled: the instance's own, or one of a nested object.
struct PixiePartList {
    PixiePartState** parts = nullptr;
    i32 count = 0;
    i32 capacity = 0;
    // False when the list is full; the part is then left out.
    bool append(PixiePartState* part);
};

constexpr u32 kPixieMaxChildDepth = 64;
constexpr u32 kPixieMaxNesting = 8;
// A nested object's start is fast-forwarded by at most this many frames.
constexpr u32 kPixieMaxFastForward = 1u << 16;
// The node list grows (from scratch memory) up to this many nodes.
constexpr i32 kPixieMaxNodes = 4096;

// One part of a chain being walked, whose node and state are made; its
// children and its listing follow.
struct PixieTreeWalkPending {
    u32 node;
    PixiePartState* state; // null: the part is invisible this frame
    PixieDrawNode* drawNode;
    bool skipped; // scratch or nodes ran out: the part and its subtree are left out
};

class PixieTreeWalk {
public:
    // `speed`: the instance's effective speed, by which nested playback advances.
    PixieTreeWalk(PixieInstance& instance, f32 speed);

    // Walks `object`'s tree from part node `root` with context `c`, listing into `list`.
    void walkTree(const PixieObjectElement& object, u32 root, const PixieEvalContext& c, PixiePartList& list);

private:
    using Pending = PixieTreeWalkPending;

    void walkChain(i32 first, const PixieEvalContext& c, u32 depth);
    Pending visit(u32 node, const PixieEvalContext& c);
    void finish(const Pending& p, const PixieEvalContext& c);
    PixieElement* resolveElement(const PixiePartKeyframe& k);
    bool appendNode(PixieDrawNode* node);
    void playNested(const Pending& p, const PixieObjectElement& nested, const PixieEvalContext& c);
    void startNested(PixieNestedState& state, const PixieObjectElement& nested, i64 frames);
    void advanceNested(PixieNestedState& state, const PixieObjectElement& nested);

    PixieInstance& m_instance;
    f32 m_speed;
    const PixieObjectElement* m_object = nullptr;
    PixiePartList* m_list = nullptr;
    u32 m_visits = 0;
    u32 m_nesting = 0;
    std::vector<Pending>& m_pending;
};
