/*
 * Moves a text record between the shared empty text, a borrowed view and an owned copy; the owned
 * flag alone decides whether clear frees the pointer.
 */
#include "Core/App/jnString.h"

#include "Core/Memory/juniper/jnMemory.h"

#include <cstring>

namespace jn {
namespace {
char g_emptyText[1] = {0};
}

String::String() : text(g_emptyText), length(0), owned(0) {}

// Delegating first sets owned to 0, which matters because assign calls clear, and clear reads it.
String::String(const char* source) : String() { assign(source); }

String::String(const char* source, Borrow)
    : text(source ? const_cast<char*>(source) : g_emptyText),
      length(source ? static_cast<u32>(std::strlen(source)) : 0),
      owned(0)
{
}

String::~String() { clear(); }

void String::clear()
{
    if (owned)
        jn::memory::free(text);
    text = g_emptyText;
    length = 0;
    owned = 0;
}

void String::assign(const char* source)
{
    // The source may be our own text; copy before freeing.
    size_t n = source ? std::strlen(source) : 0;
    char* copy = nullptr;
    // The bound keeps n + 1 from wrapping to 0 in 32 bits.
    if (source && n < 0xFFFFFFFFu) {
        copy = static_cast<char*>(jn::memory::alloc(static_cast<u32>(n + 1), 16));
        if (copy)
            std::memcpy(copy, source, n + 1);
    }
    clear();
    if (copy) {
        text = copy;
        length = static_cast<u32>(n);
        owned = 1;
    }
}

} // namespace jn
