/*
 * Reads single values from INI files and replaces whole sections in them. Both readers look a
 * value up through one helper, which prefers text already held by a read scope and otherwise
 * parses the file afresh. The writer builds the new section body, merges it into the current
 * document and hands the whole text to an atomic file write. A counter lets tests make a number of
 * writes fail.
 */
#include "Host/win32/PrivateProfile.h"

#include "Host/host/AtomicFile.h"
#include "Host/host/IniDocument.h"
#include "Host/host/ProfileReadScope.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstring>
#include <string>

namespace win32 {
namespace {

std::atomic<int> g_failWrites{0};

// From the text a read scope holds for the file, or from the file itself.
bool findValue(const char* section, const char* key, const char* fileName, std::string& value)
{
    if (!section || !key || !fileName)
        return false;
    // A held document settles the lookup: a key absent from it is missing, and the file is not
    // opened.
    if (const host::IniDocument* held = host::ProfileReadScope::held(fileName))
        return held->find(section, key, value);
    host::IniDocument document;
    return document.read(fileName) && document.find(section, key, value);
}

} // namespace

UINT GetPrivateProfileIntA(const char* section, const char* key, int defaultValue, const char* fileName)
{
    std::string value;
    // A key written with nothing after its "=" reads as missing.
    if (!findValue(section, key, fileName, value) || value.empty())
        return static_cast<UINT>(defaultValue);
    size_t i = 0;
    bool negative = false;
    // One sign at most is accepted; in "--5" the second one ends the number at 0.
    if (i < value.size() && (value[i] == '-' || value[i] == '+')) {
        negative = value[i] == '-';
        ++i;
    }
    long long n = 0;
    while (i < value.size() && std::isdigit(static_cast<unsigned char>(value[i]))) {
        // "12abc" gives 12. Since n is capped after each digit, n * 10 + 9 always fits in a long
        // long.
        n = n * 10 + (value[i] - '0');
        if (n > 0xFFFFFFFFll)
            n = 0xFFFFFFFFll; // saturate rather than overflow; the caller range-checks
        ++i;
    }
    // A negative value wraps to unsigned, so "-1" comes back as the largest UINT and reads as -1
    // when cast to int.
    return static_cast<UINT>(negative ? -n : n);
}

DWORD GetPrivateProfileStringA(const char* section, const char* key, const char* defaultValue, char* out,
    DWORD size, const char* fileName)
{
    if (!out || size == 0)
        return 0;
    std::string value;
    // Quotes are removed only from a value that was found, and only as a matching pair; the
    // default is copied as given.
    if (!findValue(section, key, fileName, value))
        value = defaultValue ? defaultValue : "";
    else if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        value = value.substr(1, value.size() - 2);
    // A value of "hello" with size 4 is cut to "hel" and returns 3. Size 0 has already returned,
    // so size - 1 cannot wrap.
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
            // Dropping CR here keeps input that already has CR LF endings from gaining a second
            // CR.
            if (c == '\r')
                continue;
            if (c == '\n') {
                body += line + "\r\n";
                line.clear();
            } else {
                line += c;
            }
        }
        // The last line may lack a newline; it still gets CR LF.
        if (!line.empty())
            body += line + "\r\n";
    }

    host::IniDocument document;
    document.read(fileName);
    const std::string out = document.withSection(section, body);

    int n = g_failWrites.load();
    bool inject = false;
    // Takes one injected failure at most. A failed exchange reloads n, so concurrent writers do
    // not use up the same failure twice.
    while (n > 0 && !inject) {
        if (g_failWrites.compare_exchange_weak(n, n - 1))
            inject = true;
    }
    host::ProfileReadScope::written(fileName);
    return host::writeFileAtomically(fileName, out.data(), out.size(), inject) ? TRUE : FALSE;
}

} // namespace win32

namespace host::test {
void failNextProfileWrites(int count) { win32::g_failWrites.store(count); }
} // namespace host::test
