#include "Core/Random/CRandom.h"

namespace {
constexpr int kShift = 397;
constexpr u32 kMatrix = 0x9908B0DFu;
constexpr u32 kUpper = 0x80000000u;
constexpr u32 kLower = 0x7FFFFFFFu;

u32 temper(u32 y)
{
    y ^= y >> 11;
    y ^= (y << 7) & 0x9D2C5680u;
    y ^= (y << 15) & 0xEFC60000u;
    y ^= y >> 18;
    return y;
}
} // namespace

void CRandom::seed(u32 s)
{
    m_state[0] = s;
    for (int i = 1; i < kStateWords; ++i)
        m_state[i] = 1812433253u * (m_state[i - 1] ^ (m_state[i - 1] >> 30)) + static_cast<u32>(i);
    m_seeded = 1;
    m_left = kStateWords;
    twist();
    // The first word of a fresh state is never handed out.
    m_next = &m_state[1];
}

u32 CRandom::random()
{
    // A never-seeded source seeds itself before counting, so it runs exactly
    // like one seeded explicitly (counting first would hand out one word past
    // the state before the first refill).
    if (!m_next)
        seed(kDefaultSeed);
    if (--m_left == 0)
        refill();
    return temper(*m_next++);
}

void CRandom::refill()
{
    if (!m_seeded)
        seed(kDefaultSeed);
    m_left = kStateWords;
    m_next = &m_state[0];
    twist();
}

void CRandom::twist()
{
    for (int i = 0; i < kStateWords; ++i) {
        u32 y = (m_state[i] & kUpper) | (m_state[(i + 1) % kStateWords] & kLower);
        m_state[i] = m_state[(i + kShift) % kStateWords] ^ (y >> 1) ^ ((y & 1u) ? kMatrix : 0u);
    }
}
