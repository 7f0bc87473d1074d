/*
 * Owns one font's data block and its texture reference, and looks glyphs up in that block. install
 * replaces the block, and findGlyph depends on the ascending codes that readPlfHeader has checked
 * there. The texture is set separately and survives a new install.
 */
#include "framework/Text/MessageFont.h"

#include "Core/Memory/juniper/jnMemory.h"
#include "Graphics/CGraResource.h"

#include <cstring>

MessageFont::~MessageFont()
{
    freeData();
    setTexture(nullptr);
}

void MessageFont::freeData()
{
    // glyphs points into this block, so both pointers are cleared together; a count of -1 also
    // makes wide() false.
    jn::memory::free(data);
    data = nullptr;
    glyphs = nullptr;
    glyphCount = -1;
}

void MessageFont::setTexture(CGraResource* tex)
{
    // The new reference is taken first, so setting the same texture again cannot drop its last
    // reference in between.
    CGraResource::addRef(tex);
    CGraResource::release(texture);
    texture = tex;
}

bool MessageFont::install(const u8* header, u64 available, std::string* why)
{
    // The old block goes before `header` is read, so `header` must not point into it.
    freeData();
    PlfHeader h;
    if (!readPlfHeader(header, available, h, why))
        return false;
    const u64 bytes = PlfHeader::kHeaderSize + u64(h.glyphCount) * PlfHeader::kGlyphEntrySize;
    auto* block = static_cast<u8*>(jn::memory::alloc(static_cast<u32>(bytes), 16));
    if (!block) {
        if (why)
            *why = "out of memory";
        return false;
    }
    std::memcpy(block, header, bytes);
    data = block;
    glyphs = block + PlfHeader::kHeaderSize;
    glyphCount = h.glyphCount;
    return true;
}

u32 MessageFont::substitute(u32 code) const
{
    // The first matching pair wins and its result is not substituted again.
    for (i32 i = 0; substitutions && i < substitutionCount; ++i)
        if (substitutions[2 * i] == code)
            return substitutions[2 * i + 1];
    return code;
}

bool MessageFont::findGlyph(u32 code, PlfGlyphEntry& out) const
{
    if (!installed())
        return false;
    i32 lo = 0;
    // A font with 0 glyphs starts with hi = -1, so the loop is skipped.
    i32 hi = glyphCount - 1;
    while (lo <= hi) {
        const i32 mid = lo + (hi - lo) / 2;
        const PlfGlyphEntry e = readPlfGlyphEntry(glyphs, static_cast<u32>(mid));
        if (e.code == code) {
            out = e;
            return true;
        }
        if (e.code < code)
            lo = mid + 1;
        else
            hi = mid - 1;
    }
    return false;
}
