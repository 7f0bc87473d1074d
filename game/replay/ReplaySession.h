#pragma once
// A replay session: what the player holds from which frame on, the frames
// whose state is written out, the frame on which the game is closed, and the
// flags and item counts the reports list. Read from a text file of rows:
//
//   report flag 10300          a flag the reports list
//   report item 3003           an item whose count the reports list
//   pad                        a controller is plugged in from the start
//   120 key=0x1C button=0 axis=0:-1000 pov=9000 mouse=4:0:1 cursor=480:272
//                              from frame 120 on this is held (until the
//                              next such row); the mouse moves by (4, 0)
//                              each frame with button 1 down
//   mark 130                   the state of frame 130 is written out
//   title 900                  after frame 900 the game goes back to the
//                              title, its save file removed, so that Start
//                              begins a new game again
//   quit 400                   the window is closed after frame 400
//
// '#' starts a comment. Frames count from 0, the first frame the game runs.

#include "Core/Types.h"

#include <array>
#include <optional>
#include <set>
#include <string>
#include <vector>

struct ReplayHeld {
    u32 frame = 0;
    std::vector<u8> keys;
    std::vector<u8> buttons;
    std::array<i32, 6> axes{};
    u32 pov = 0xFFFFFFFFu;
    i32 mouseDx = 0, mouseDy = 0;
    u8 mouseButtons = 0;
    std::optional<std::array<i32, 2>> cursor;
};

class ReplaySession {
public:
    // False with a message naming the line when the text is not a session.
    bool parse(const std::string& text, std::string& error);

    // What is held on `frame`: the last row at or before it (nothing held
    // before the first).
    const ReplayHeld& heldAt(u32 frame) const;
    bool marked(u32 frame) const { return m_marks.count(frame) != 0; }
    bool backToTitle(u32 frame) const { return m_titles.count(frame) != 0; }
    // The frame after which the game is closed: the quit row, else the last
    // frame the session names.
    u32 quitFrame() const { return m_quit; }
    bool usesPad() const { return m_pad; }
    const std::vector<i32>& reportedFlags() const { return m_flags; }
    const std::vector<i32>& reportedItems() const { return m_items; }

private:
    std::vector<ReplayHeld> m_rows;
    std::set<u32> m_marks;
    std::set<u32> m_titles;
    std::vector<i32> m_flags;
    std::vector<i32> m_items;
    u32 m_quit = 0;
    bool m_pad = false;
    ReplayHeld m_nothing;
};
