#include "Host/win32/PrivateProfile.h"

#include "Host/host/AtomicFile.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace win32 {
namespace {

std::atomic<int> g_failWrites{0};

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

std::vector<std::string> readLines(const char* fileName, bool& exists)
{
    std::vector<std::string> lines;
    std::ifstream in(fileName, std::ios::binary);
    exists = static_cast<bool>(in);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

// The section name of a "[name]" line, or false when the line is no header.
bool sectionHeader(const std::string& line, std::string& name)
{
    std::string t = trim(line);
    if (t.size() < 2 || t.front() != '[')
        return false;
    size_t close = t.find(']');
    if (close == std::string::npos)
        return false;
    name = trim(t.substr(1, close - 1));
    return true;
}

bool findValue(const char* section, const char* key, const char* fileName, std::string& value)
{
    if (!section || !key || !fileName)
        return false;
    bool exists;
    std::vector<std::string> lines = readLines(fileName, exists);
    bool inSection = false;
    for (const std::string& line : lines) {
        std::string name;
        if (sectionHeader(line, name)) {
            inSection = sameName(name, section);
            continue;
        }
        if (!inSection)
            continue;
        size_t eq = line.find('=');
        if (eq == std::string::npos)
            continue;
        if (sameName(trim(line.substr(0, eq)), key)) {
            value = trim(line.substr(eq + 1));
            return true;
        }
    }
    return false;
}

} // namespace

UINT GetPrivateProfileIntA(const char* section, const char* key, int defaultValue, const char* fileName)
{
    std::string value;
    if (!findValue(section, key, fileName, value))
        return static_cast<UINT>(defaultValue);
    size_t i = 0;
    bool negative = false;
    if (i < value.size() && (value[i] == '-' || value[i] == '+')) {
        negative = value[i] == '-';
        ++i;
    }
    long long n = 0;
    while (i < value.size() && std::isdigit(static_cast<unsigned char>(value[i]))) {
        n = n * 10 + (value[i] - '0');
        if (n > 0xFFFFFFFFll)
            n = 0xFFFFFFFFll; // saturate rather than overflow; the caller range-checks
        ++i;
    }
    return static_cast<UINT>(negative ? -n : n);
}

DWORD GetPrivateProfileStringA(const char* section, const char* key, const char* defaultValue, char* out,
    DWORD size, const char* fileName)
{
    if (!out || size == 0)
        return 0;
    std::string value;
    if (!findValue(section, key, fileName, value))
        value = defaultValue ? defaultValue : "";
    else if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        value = value.substr(1, value.size() - 2);
    size_t n = std::min<size_t>(value.size(), size - 1);
    std::memcpy(out, value.data(), n);
    out[n] = '\0';
    return static_cast<DWORD>(n);
}

BOOL WritePrivateProfileSectionA(const char* section, const char* data, const char* fileName)
{
    if (!section || !data || !fileName)
        return FALSE;
    std::string body;
    for (const char* p = data; *p; p += std::strlen(p) + 1) {
        std::string s = p;
        // Each string is written as lines ending in CR LF.
        std::string line;
        for (char c : s) {
            if (c == '\r')
                continue;
            if (c == '\n') {
                body += line + "\r\n";
                line.clear();
            } else {
                line += c;
            }
        }
        if (!line.empty())
            body += line + "\r\n";
    }

    bool exists;
    std::vector<std::string> lines = readLines(fileName, exists);
    std::string out;
    bool inSection = false, written = false;
    for (const std::string& line : lines) {
        std::string name;
        if (sectionHeader(line, name)) {
            inSection = sameName(name, section);
            if (inSection) {
                if (written)
                    continue; // a duplicate of the section: drop it with its lines
                out += "[" + std::string(section) + "]\r\n" + body;
                written = true;
                continue;
            }
        }
        if (!inSection)
            out += line + "\r\n";
    }
    if (!written)
        out += "[" + std::string(section) + "]\r\n" + body;

    int n = g_failWrites.load();
    bool inject = false;
    while (n > 0 && !inject) {
        if (g_failWrites.compare_exchange_weak(n, n - 1))
            inject = true;
    }
    return host::writeFileAtomically(fileName, out.data(), out.size(), inject) ? TRUE : FALSE;
}

} // namespace win32

namespace host::test {
void failNextProfileWrites(int count) { win32::g_failWrites.store(count); }
} // namespace host::test
