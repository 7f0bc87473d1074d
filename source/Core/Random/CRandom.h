#pragma once
// The game's one random source: the 32-bit Mersenne Twister. After a seeding
// the first value handed out is the standard sequence's second one; every
// block of 624 values after that follows the standard sequence.

#include "Core/Types.h"

class CRandom {
public:
    static constexpr u32 kDefaultSeed = 415766;
    static constexpr int kStateWords = 624;

    // Unseeded: the first random() seeds with kDefaultSeed.
    CRandom() = default;
    explicit CRandom(u32 s) { seed(s); }

    void seed(u32 s);
    u32 random();
    // Twists the state and starts handing it out from its first word.
    void refill();

    // Read-only views of where the generator stands, so that runs can be
    // compared: the state words, the values left before the next twist, and
    // the index of the next word handed out (-1 before the first seeding).
    const u32* stateWords() const { return m_state; }
    i32 valuesLeft() const { return m_left; }
    i32 nextIndex() const { return m_next ? i32(m_next - m_state) : -1; }

private:
    void twist();

    u32* m_next = nullptr;
    i32 m_left = 0;
    u32 m_seeded = 0;
    u32 m_state[kStateWords] = {};
};

// Seeded with 415766 before main; the game's main reseeds it once. Main thread only.
extern CRandom g_random;
