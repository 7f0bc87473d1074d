#pragma once
// A replay session written from a test: rows of what is held from a frame
// on, the marked frames and the quit frame, in the text the game's replay
// mode reads (VW_REPLAY), and the reports it writes back.

#include "game/GameProcess.h"
#include "support/TempDir.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace vwtest {

class ReplayScript {
public:
    // From `frame` on, these tokens ("key=44", "button=0", "axis=0:-1000",
    // "mouse=4:0:1", "cursor=480:272") are held, until the next row.
    ReplayScript& hold(unsigned frame, const std::string& tokens = "")
    {
        m_text << frame << ' ' << tokens << '\n';
        m_last = frame;
        return *this;
    }
    // Held for `frames` frames from `frame` on, then nothing.
    ReplayScript& tap(unsigned frame, const std::string& tokens, unsigned frames = 3)
    {
        hold(frame, tokens);
        return hold(frame + frames);
    }
    ReplayScript& mark(unsigned frame)
    {
        m_text << "mark " << frame << '\n';
        m_marks.push_back(frame);
        return *this;
    }
    ReplayScript& line(const std::string& text)
    {
        m_text << text << '\n';
        return *this;
    }
    ReplayScript& quit(unsigned frame)
    {
        m_text << "quit " << frame << '\n';
        return *this;
    }

    const std::vector<unsigned>& marks() const { return m_marks; }
    unsigned lastRow() const { return m_last; }
    std::string text() const { return m_text.str(); }
    void write(const std::filesystem::path& path) const
    {
        std::ofstream out(path, std::ios::binary);
        out << text();
    }

private:
    std::stringstream m_text;
    std::vector<unsigned> m_marks;
    unsigned m_last = 0;
};

// A place a report line gives as its leading "x y" pair.
struct Point {
    double x = 0, y = 0;
};
inline Point pointOf(const std::string& text)
{
    Point p;
    std::istringstream(text) >> p.x >> p.y;
    return p;
}

// A marked frame's report: its "name value..." lines by name (the first word).
struct ReplayReport {
    std::map<std::string, std::string> lines;
    std::vector<std::string> flags, items;

    bool load(const std::filesystem::path& path)
    {
        std::ifstream in(path, std::ios::binary);
        if (!in)
            return false;
        for (std::string l; std::getline(in, l);) {
            const size_t space = l.find(' ');
            const std::string name = l.substr(0, space), value = space == std::string::npos ? "" : l.substr(space + 1);
            if (name == "flag")
                flags.push_back(value);
            else if (name == "item")
                items.push_back(value);
            else
                lines[name] = value;
        }
        return lines.count("hash") != 0;
    }
    std::string operator[](const std::string& name) const
    {
        auto it = lines.find(name);
        return it == lines.end() ? std::string() : it->second;
    }
    // A listed flag's value or item's count; "?" when the session did not list it.
    std::string flag(int number) const { return listed(flags, number); }
    std::string item(int number) const { return listed(items, number); }

private:
    static std::string listed(const std::vector<std::string>& lines, int number)
    {
        const std::string start = std::to_string(number) + " ";
        for (const std::string& l : lines)
            if (l.rfind(start, 0) == 0)
                return l.substr(start.size());
        return "?";
    }
};

// Writes the session into the run folder; the run that replays it there.
inline GameRun replayRun(const TempDir& work, const TempDir& locks, const ReplayScript& session,
    std::map<std::string, std::string> env = {})
{
    session.write(work / "session.txt");
    env["VW_REPLAY"] = (work / "session.txt").string();
    return GameRun{locks.path().string(), work.path().string(), env};
}

// A game in replay mode in a run folder of its own.
struct ReplayProcess {
    std::unique_ptr<TempDir> work = std::make_unique<TempDir>();
    std::unique_ptr<TempDir> locks = std::make_unique<TempDir>();
    std::unique_ptr<GameProcess> game;

    void start(const ReplayScript& session, std::map<std::string, std::string> env = {})
    {
        game = std::make_unique<GameProcess>(replayRun(*work, *locks, session, std::move(env)));
    }
};

// The report or picture of a marked frame in the run folder.
inline std::filesystem::path reportPath(const TempDir& work, unsigned frame, const char* ext)
{
    char name[32];
    std::snprintf(name, sizeof name, "frame_%06u.%s", frame, ext);
    return work / "replay" / name;
}

} // namespace vwtest
