#pragma once

#include "Graphics/Image/CImageReader.h"

// IMQ image files: rows stored raw or as the unit-command stream, with an
// optional palette.
class CImqReader final : public CImageReader {
public:
    CImqReader(const char* name, const u8* data, u64 size) : CImageReader("imq", name, data, size) {}
    u32 typeId() const override { return 2; }
    bool decode(void** pixels, void** palette) override;
};
