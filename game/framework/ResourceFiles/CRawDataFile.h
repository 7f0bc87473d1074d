#pragma once
// A file kept as a 16-aligned copy of its bytes (the fonts' glyph tables);
// the file itself is let go at once.

#include "framework/Resource/CResourceFile.h"

class CRawDataFile : public CResourceFile {
public:
    CRawDataFile() = default;
    ~CRawDataFile() override;

    // When the copy cannot be had, nothing is copied and the resource fails.
    void onLoaded(const void* bytes, u32 byteCount, const char* name, RefPtr<CFileHandle> handle) override;
    void onReleased() override {}

    u8* copy = nullptr;
};
