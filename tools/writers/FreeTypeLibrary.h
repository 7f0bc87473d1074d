#pragma once
// A FreeType library with the faces opened from it, released together on
// every path out (for the writers that render glyphs at build time).

#include <ft2build.h>
#include FT_FREETYPE_H

#include <vector>

namespace tools {

struct FreeTypeLibrary {
    FT_Library library = nullptr;
    std::vector<FT_Face> faces;

    FreeTypeLibrary() = default;
    FreeTypeLibrary(const FreeTypeLibrary&) = delete;
    FreeTypeLibrary& operator=(const FreeTypeLibrary&) = delete;
    ~FreeTypeLibrary()
    {
        for (FT_Face f : faces)
            FT_Done_Face(f);
        if (library)
            FT_Done_FreeType(library);
    }
};

} // namespace tools
