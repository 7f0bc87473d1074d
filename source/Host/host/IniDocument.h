#pragma once
// One INI file's lines, each parsed once: section headers, "key=value" lines
// and anything else kept as it stands, so that a section can be replaced
// while every other line is written back unchanged.

#include <string>
#include <vector>

namespace host {

class IniDocument {
public:
    // Reads the file's lines (LF or CR LF); false, with no lines, when it
    // cannot be opened.
    bool read(const char* fileName);

    // The value (blanks around it removed) of the first `key` under a header
    // named `section`; both names compare without regard to case, and every
    // header of that name counts.
    bool find(const char* section, const char* key, std::string& value) const;

    // The file's text with `section` holding only `body` (CR LF lines): at its
    // first header, later headers of that name dropped with their lines, or
    // added at the end. Other lines are kept, each ended by CR LF.
    std::string withSection(const char* section, const std::string& body) const;

private:
    struct Line {
        std::string text;  // without its line end
        bool header = false;
        bool keyed = false; // holds an "="
        std::string name;  // the section of a header, the key of a keyed line
        std::string value; // of a keyed line
    };
    std::vector<Line> m_lines;
};

} // namespace host
