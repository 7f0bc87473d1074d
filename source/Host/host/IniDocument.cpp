#include "Host/host/IniDocument.h"

#include <cctype>
#include <cstring>
#include <fstream>

namespace host {
namespace {

bool sameName(const std::string& a, const char* b)
{
    size_t n = std::strlen(b);
    if (a.size() != n)
        return false;
    for (size_t i = 0; i < n; ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

std::string trim(const std::string& s)
{
    size_t b = 0, e = s.size();
    while (b < e && (s[b] == ' ' || s[b] == '\t'))
        ++b;
    while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t' || s[e - 1] == '\r'))
        --e;
    return s.substr(b, e - b);
}

} // namespace

bool IniDocument::read(const char* fileName)
{
    m_lines.clear();
    std::ifstream in(fileName, std::ios::binary);
    if (!in)
        return false;
    std::string text;
    while (std::getline(in, text)) {
        if (!text.empty() && text.back() == '\r')
            text.pop_back();
        Line line;
        const std::string t = trim(text);
        const size_t close = t.find(']');
        if (t.size() >= 2 && t.front() == '[' && close != std::string::npos) {
            line.header = true;
            line.name = trim(t.substr(1, close - 1));
        } else if (const size_t eq = text.find('='); eq != std::string::npos) {
            line.keyed = true;
            line.name = trim(text.substr(0, eq));
            line.value = trim(text.substr(eq + 1));
        }
        line.text = std::move(text);
        m_lines.push_back(std::move(line));
    }
    return true;
}

bool IniDocument::find(const char* section, const char* key, std::string& value) const
{
    bool inSection = false;
    for (const Line& line : m_lines) {
        if (line.header)
            inSection = sameName(line.name, section);
        else if (inSection && line.keyed && sameName(line.name, key)) {
            value = line.value;
            return true;
        }
    }
    return false;
}

std::string IniDocument::withSection(const char* section, const std::string& body) const
{
    std::string out;
    bool inSection = false, written = false;
    for (const Line& line : m_lines) {
        if (line.header) {
            inSection = sameName(line.name, section);
            if (inSection) {
                if (!written)
                    out += "[" + std::string(section) + "]\r\n" + body;
                written = true;
                continue;
            }
        }
        if (!inSection)
            out += line.text + "\r\n";
    }
    if (!written)
        out += "[" + std::string(section) + "]\r\n" + body;
    return out;
}

} // namespace host
