/*
 * Turns a replay session's text into lookup tables that are then queried by frame. The parser
 * strips comments, splits each line into words and picks a case by the first word; a frame row
 * goes through parseToken, which fills one ReplayHeld. Rows are kept in rising frame order,
 * because heldAt finds the row in force by binary search. A failed parse leaves behind whatever
 * was read before the bad line.
 */
#include "replay/ReplaySession.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <sstream>

namespace {

// A whole number in decimal or 0x hex within [lo, hi].
bool number(const std::string& text, i64 lo, i64 hi, i64& out)
{
    // strtoll consumes nothing from an empty text and leaves end on the terminator, so "key="
    // would otherwise pass as 0.
    if (text.empty())
        return false;
    char* end = nullptr;
    // strtoll sets errno on overflow but doesn't clear it, so a stale error would reject a good
    // number.
    errno = 0;
    // Base 0 takes the radix from the prefix: 0x1C gives 28, and a leading 0 means octal, so 010
    // gives 8.
    const long long v = std::strtoll(text.c_str(), &end, 0);
    if (errno != 0 || *end != '\0' || v < lo || v > hi)
        return false;
    out = v;
    return true;
}

// "a:b:c" split into exactly `count` numbers within [lo, hi].
bool numbers(const std::string& text, size_t count, i64 lo, i64 hi, std::vector<i64>& out)
{
    out.clear();
    std::stringstream in(text);
    std::string part;
    while (std::getline(in, part, ':')) {
        i64 v = 0;
        if (!number(part, lo, hi, v))
            return false;
        out.push_back(v);
    }
    return out.size() == count;
}

// Keys and buttons accumulate over repeated tokens, while a later axis, pov, mouse or cursor token
// overwrites the earlier one. A known name with a bad value falls through to the final else and
// fails like an unknown name.
bool parseToken(const std::string& token, ReplayHeld& row)
{
    const size_t eq = token.find('=');
    if (eq == std::string::npos)
        return false;
    const std::string name = token.substr(0, eq), value = token.substr(eq + 1);
    i64 v = 0;
    std::vector<i64> vs;
    if (name == "key" && number(value, 0, 255, v)) {
        row.keys.push_back(u8(v));
    } else if (name == "button" && number(value, 0, 31, v)) {
        row.buttons.push_back(u8(v));
    } else if (name == "axis" && numbers(value, 2, -1000, 1000, vs) && vs[0] >= 0 && vs[0] < 6) {
        // One range covers both parts, so the axis index needs its own check: 0:-1000 sets axes[0]
        // to -1000.
        row.axes[size_t(vs[0])] = i32(vs[1]);
    } else if (name == "pov" && number(value, -1, 35999, v)) {
        row.pov = v < 0 ? 0xFFFFFFFFu : u32(v);
    } else if (name == "mouse" && numbers(value, 3, -10000, 10000, vs) && vs[2] >= 0 && vs[2] < 256) {
        row.mouseDx = i32(vs[0]);
        row.mouseDy = i32(vs[1]);
        row.mouseButtons = u8(vs[2]);
    } else if (name == "cursor" && numbers(value, 2, -100000, 100000, vs)) {
        row.cursor = std::array<i32, 2>{i32(vs[0]), i32(vs[1])};
    } else {
        return false;
    }
    return true;
}

} // namespace

bool ReplaySession::parse(const std::string& text, std::string& error)
{
    *this = ReplaySession();
    constexpr i64 kMaxFrame = 10'000'000;
    std::stringstream lines(text);
    std::string line;
    u32 lastFrame = 0;
    // A separate flag, since quit 0 is a valid row.
    bool quitGiven = false;
    for (int n = 1; std::getline(lines, line); ++n) {
        if (const size_t hash = line.find('#'); hash != std::string::npos)
            line.resize(hash);
        std::stringstream words(line);
        std::vector<std::string> w;
        for (std::string word; words >> word;)
            w.push_back(word);
        if (w.empty())
            continue;
        const std::string where = "session line " + std::to_string(n) + ": ";
        i64 v = 0;
        if (w[0] == "report" && w.size() == 3 && (w[1] == "flag" || w[1] == "item") && number(w[2], 0, 99999, v)) {
            (w[1] == "flag" ? m_flags : m_items).push_back(i32(v));
        } else if (w[0] == "pad" && w.size() == 1) {
            m_pad = true;
        } else if ((w[0] == "mark" || w[0] == "quit" || w[0] == "title") && w.size() == 2 &&
                   number(w[1], 0, kMaxFrame, v)) {
            if (w[0] == "mark") {
                m_marks.insert(u32(v));
            } else if (w[0] == "title") {
                m_titles.insert(u32(v));
            } else {
                m_quit = u32(v);
                quitGiven = true;
            }
            lastFrame = std::max(lastFrame, u32(v));
        } else if (number(w[0], 0, kMaxFrame, v)) {
            // Each row starts empty, so anything still held must be named again.
            ReplayHeld row;
            row.frame = u32(v);
            if (!m_rows.empty() && row.frame <= m_rows.back().frame) {
                error = where + "rows must go forward in frames";
                return false;
            }
            for (size_t i = 1; i < w.size(); ++i) {
                if (!parseToken(w[i], row)) {
                    error = where + "cannot read \"" + w[i] + "\"";
                    return false;
                }
            }
            m_rows.push_back(std::move(row));
            lastFrame = std::max(lastFrame, u32(v));
        } else {
            error = where + "cannot read \"" + line + "\"";
            return false;
        }
    }
    if (!quitGiven)
        m_quit = lastFrame;
    return true;
}

// With rows at 120 and 200, frame 150 finds 200 as the first later row and steps back to 120;
// frame 119 gets m_nothing. The reference lasts until the next parse.
const ReplayHeld& ReplaySession::heldAt(u32 frame) const
{
    auto after = std::upper_bound(
        m_rows.begin(), m_rows.end(), frame, [](u32 f, const ReplayHeld& row) { return f < row.frame; });
    return after == m_rows.begin() ? m_nothing : *(after - 1);
}
