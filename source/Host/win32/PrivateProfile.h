#pragma once
// INI ("private profile") files: case-insensitive section and key names,
// CR LF lines, integers read from their leading digits. Writes go through a
// temporary file that is renamed over the old one, so a failed write leaves
// the old file whole. A host::ProfileReadScope lets a run of reads share one
// reading of the file.

#include "Host/win32/Types.h"

namespace win32 {

// The integer at the start of the key's value (0 when it starts with no
// digit), `defaultValue` when the section or key is missing or the value is
// empty.
UINT GetPrivateProfileIntA(const char* section, const char* key, int defaultValue, const char* fileName);

// Copies the key's value (surrounding blanks and one pair of quotes removed)
// or `defaultValue` into `out` (at most size - 1 characters and a NUL).
// Returns the number of characters copied.
DWORD GetPrivateProfileStringA(const char* section, const char* key, const char* defaultValue, char* out,
    DWORD size, const char* fileName);

// Replaces the whole content of `section` with `data`: strings ended by NUL,
// the list ended by an empty string; each string is one or more lines of
// the section. The file is created when missing; other sections are kept.
BOOL WritePrivateProfileSectionA(const char* section, const char* data, const char* fileName);

} // namespace win32

namespace host::test {
// The next `count` profile writes fail before the rename (the old file stays).
void failNextProfileWrites(int count);
} // namespace host::test
