/*
 * Base behaviour of every element: the constructor copies the record's bytes, the name and kind
 * are decoded through descriptor, and the request and holder hooks do nothing unless a derived
 * class overrides them.
 */
#include "Pixie/PixieElement.h"

#include "Pixie/PixieNameKey.h"
#include "Pixie/PxdBytes.h"

#include <cstring>
#include <utility>

PixieElement::PixieElement(RefPtr<CFileHandle> f, const u8* record16, u32 offset, u32 bits)
    : file(std::move(f)), recordOffset(offset), classBits(bits)
{
    // Reads kDescriptorSize bytes from record16, so the caller must supply at least that many.
    std::memcpy(descriptorCopy, record16, sizeof descriptorCopy);
    descriptor = descriptorCopy;
}

PixieElement::~PixieElement() = default;

void PixieElement::request(u8) {}
void PixieElement::clearRequest() {}
void PixieElement::drop() {}
void PixieElement::acquire() {}
void PixieElement::release() {}

u64 PixieElement::nameKey() const { return nameKeyFromBytes(descriptor + pxd::kRecordName); }
u32 PixieElement::kind() const { return pxdU32(descriptor + pxd::kRecordKind); }
