#include "Core/App/KeepAliveList.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string g_ticks;

// Ticks `lives` times (the last one answering false), logging its letter.
class Entry : public CKeepAliveBase {
public:
    Entry(char name, int lives) : m_name(name), m_lives(lives) {}
    bool tick() override
    {
        g_ticks += m_name;
        return --m_lives > 0;
    }

private:
    char m_name;
    int m_lives;
};

TEST(KeepAliveList, ADroppedEntryIsGoneBeforeTheNextIsTickedAndTheRestKeepTheirOrder)
{
    Entry a('a', 5), b('b', 1), c('c', 1), d('d', 5);
    KeepAliveList list{&a, &b, &c, &d};
    g_keepAliveList = &list;
    g_ticks.clear();
    tickKeepAliveList();
    EXPECT_EQ(g_ticks, "abcd");
    EXPECT_EQ(list, (KeepAliveList{&a, &d}));
    tickKeepAliveList();
    EXPECT_EQ(g_ticks, "abcdad");
    g_keepAliveList = nullptr;
    tickKeepAliveList(); // no list: nothing to do
}

} // namespace
