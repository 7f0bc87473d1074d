#pragma once
// One element of an animation file: an object, a texture, a variant set or a
// list. Elements live as long as their resource and point into its bytes.

#include "Core/File/CFileHandle.h"
#include "Core/File/RefPtr.h"
#include "Core/Types.h"
#include "Pixie/PxdLayout.h"

class PixieResource;

enum PixieElementClass : u32 {
    PixieClass_Element = 0x01,
    PixieClass_Texture = 0x10, // textures and texture sets
    PixieClass_Set = 0x20,     // variant sets and lists
    PixieClass_Object = 0x40,
    PixieClassBits_Texture = 0x11,
    PixieClassBits_VariantSet = 0x31,
    PixieClassBits_List = 0x21,
    PixieClassBits_Object = 0x41,
};

class PixieElement {
public:
    PixieElement(RefPtr<CFileHandle> file, const u8* record16, u32 recordOffset, u32 classBits);
    virtual ~PixieElement();
    PixieElement(const PixieElement&) = delete;
    PixieElement& operator=(const PixieElement&) = delete;

    // Keeps (non-zero) or lets go of what the element needs before its first draw.
    virtual void request(u8 keep);
    virtual void clearRequest();
    // Gives up what the element made at once.
    virtual void drop();
    // Per-frame housekeeping.
    virtual void tick() = 0;
    // Taken when a holder of the element is made, given back when it goes.
    virtual void acquire();
    virtual void release();

    u64 nameKey() const;
    u32 kind() const;
    bool isTexture() const { return classBits == PixieClassBits_Texture; }
    bool isObject() const { return classBits == PixieClassBits_Object; }
    bool isVariantSet() const { return classBits == PixieClassBits_VariantSet; }
    bool isList() const { return classBits == PixieClassBits_List; }

    RefPtr<CFileHandle> file;
    const u8* descriptor = nullptr; // name (8 bytes), a word, the kind
    u8 descriptorCopy[pxd::kDescriptorSize] = {};
    u32 recordOffset = 0;
    i32 acquireCount = 0;
    u32 classBits = PixieClass_Element;
};
