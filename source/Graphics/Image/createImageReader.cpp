/*
 * Chooses a reader by signature, with TGA last because it has none at its start. The caller owns
 * the new reader, which keeps the fileImage and name pointers, so both must outlive it.
 */
#include "Graphics/Image/CDdsReader.h"
#include "Graphics/Image/CImageReader.h"
#include "Graphics/Image/CImqReader.h"
#include "Graphics/Image/CTexContainerReader.h"
#include "Graphics/Image/CTgaReader.h"

#include <cstring>

CImageReader* createImageReader(const void* fileImage, u64 size, const char* name)
{
    if (!fileImage)
        return nullptr;
    const u8* p = static_cast<const u8*>(fileImage);
    if (size >= 4 && std::memcmp(p, "IMQ\0", 4) == 0)
        return new CImqReader(name, p, size);
    if (size >= 4 && std::memcmp(p, "DDS ", 4) == 0)
        return new CDdsReader(name, p, size);
    if (size >= 8 && std::memcmp(p, "PLUMTEX1", 8) == 0)
        return new CTexContainerReader(name, p, size);
    // The length test comes first because accepts() reads up to offset 16.
    if (size >= CTgaReader::kHeaderSize && CTgaReader::accepts(p))
        return new CTgaReader(name, p, size);
    return nullptr;
}
