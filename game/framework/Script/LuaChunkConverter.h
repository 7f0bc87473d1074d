#pragma once

#include "Core/Types.h"

#include <cstddef>
#include <vector>

// What a chunk handed to the script host turned out to be.
enum class LuaChunkKind {
    Text,      // Lua source; the parser checks it
    Native,    // a precompiled chunk in this program's own layout, checked
    Converted, // a precompiled chunk of a 32-bit program, rewritten to the native layout
    Invalid,   // refused; see the error text
};

// Precompiled chunks carry the compiling program's size_t width in their
// header, and the loader refuses any width but its own. The bundle's chunks
// were compiled by a 32-bit program (4-byte size_t); this walks a chunk's
// function prototypes and widens every size field (string lengths) to the
// native 8 bytes. Native chunks get the same walk without output, so that a
// corrupt count, a string without its bytes, debug tables longer than the
// tables they describe or absurd nesting are refused here rather than handed
// to the loader, which trusts them.
class LuaChunkConverter {
public:
    // `out` receives the native chunk when the result is Converted. `error`
    // (a static text) says why when the result is Invalid.
    static LuaChunkKind toNative(const u8* data, size_t size, std::vector<u8>& out, const char** error);

    // Deepest nesting of function prototypes accepted; the compiler itself
    // never nests deeper than its C-call limit.
    static constexpr int kMaxNesting = 200;
};
