#pragma once
// The core library's text record: a pointer, a length and whether the text
// is owned. Owned texts come from jn::memory with a terminating zero.

#include "Core/Types.h"

namespace jn {

class String {
public:
    struct Borrow {};

    // The shared empty text, not owned.
    String();
    // An owned copy of `text` (null gives the empty text).
    explicit String(const char* text);
    // A view of `text`, which must outlive the record.
    String(const char* text, Borrow);
    ~String();
    String(const String&) = delete;
    String& operator=(const String&) = delete;

    // Frees an owned text, then keeps an owned copy of `text`. When memory
    // runs out the record is left empty.
    void assign(const char* text);
    // Frees an owned text and returns to the shared empty text.
    void clear();

    const char* c_str() const { return text; }
    u32 size() const { return length; }
    bool isOwned() const { return owned != 0; }

    char* text;
    u32 length;
    u8 owned;
};

} // namespace jn
