/*
 * Names the byte offsets, record sizes and flag bits used to read a .pxd file piece by piece. A
 * reader goes from the header to the directory, follows an entry's record offset to an element or
 * texture record, and from there to its tables, adding a field's offset to the start of the
 * structure that holds it.
 */
#pragma once
// Offsets and record sizes of the .pxd animation format. Offsets of an
// element's tables are relative to the element record; all others to the
// start of the file.

#include "Core/Types.h"

namespace pxd {

// File header.
constexpr u32 kCountA = 0x04;
constexpr u32 kCountB = 0x08;
constexpr u32 kTextureCount = 0x0C;
constexpr u32 kCountC = 0x10;
constexpr u32 kFileSize = 0x1C;
constexpr u32 kHeaderSize = 0x30;
// The directory starts where the header ends, so its entry 2 is at 0x30 + 2 * 32 = 0x70.
constexpr u32 kDirectory = 0x30;
constexpr u32 kDirectoryEntrySize = 32;

// Directory entries.
constexpr u32 kEntryRecordOffset = 0x10;
constexpr u32 kTexEntryName = 0x00;
constexpr u32 kTexEntryRecordSize = 0x08;
constexpr u32 kTexEntryKind = 0x0C;
constexpr u32 kTexEntryRecordOffset = 0x10;
constexpr u32 kTexEntryWidth = 0x14;
constexpr u32 kTexEntryHeight = 0x18;

// Element records.
constexpr u32 kDescriptorSize = 16;
constexpr u32 kRecordName = 0x00;
constexpr u32 kRecordKind = 0x0C;
constexpr u32 kKindVariantSet = 1;
constexpr u32 kKindObject = 2;
constexpr u32 kKindList = 3;

constexpr u32 kSetCount = 0x10;
// Entry 2 is at 0x18 + 2 * 16 = 0x38 of the record: a u64 key, then an i32 element index 8 bytes
// in.
constexpr u32 kSetEntries = 0x18;
constexpr u32 kSetEntrySize = 16;
constexpr u32 kListCount = 0x10;
constexpr u32 kListEntries = 0x14;
constexpr u32 kListEntrySize = 2;

// Object header (at kObjectHeader in the record; offsets within the header).
constexpr u32 kObjectHeader = 0x10;
// These need kObjectHeader added to reach the record: kObjAnimations is at 0x10 + 0x1C = 0x2C of
// it.
constexpr u32 kObjAnimationCount = 0x08;
constexpr u32 kObjKeyframeCount = 0x0A;
constexpr u32 kObjPartKeyframeCount = 0x0E;
constexpr u32 kObjReferenceCount = 0x18;
constexpr u32 kObjAnimations = 0x1C;
constexpr u32 kObjKeyframes = 0x20;
constexpr u32 kObjPartNodes = 0x24;
constexpr u32 kObjPartKeyframes = 0x28;
constexpr u32 kObjUnread = 0x2C;
constexpr u32 kObjSecondTextures = 0x30;
constexpr u32 kObjMeshes = 0x34;
constexpr u32 kObjMarkers = 0x38;
constexpr u32 kObjEventArea = 0x3C;
constexpr u32 kObjReferences = 0x40;
constexpr u32 kObjectHeaderSize = 0x44;

// Object tables.
constexpr u32 kAnimationSize = 16;
constexpr u32 kKeyframeSize = 16;
constexpr u32 kPartNodeSize = 32;
constexpr u32 kPartKeyframeSize = 112;
constexpr u32 kMeshSize = 512;
// This many vertices exactly fill a mesh record after its 8-byte lead: 8 + 42 * 12 = 512.
constexpr u32 kMeshMaxVertices = 42;
constexpr u32 kMeshVertexSize = 12;
constexpr u32 kMeshVertices = 0x08;
constexpr u32 kSecondTextureSize = 32;
constexpr u32 kMarkerSize = 32;
constexpr u32 kReferenceSize = 4;

// Part keyframe fields.
constexpr u32 kPkElement = 0x00;
constexpr u32 kPkFrame = 0x04;
constexpr u32 kPkRect = 0x08;
constexpr u32 kPkListIndex = 0x10;
constexpr u32 kPkFlags = 0x12;
constexpr u32 kPkPivot = 0x14;
constexpr u32 kPkPosition = 0x1C;
constexpr u32 kPkScale = 0x24;
constexpr u32 kPkRotation = 0x2C;
constexpr u32 kPkPriority = 0x30;
// The colour channels are 4 bytes apart but start at 0x32, off a 4-byte boundary, which reads byte
// by byte can handle.
constexpr u32 kPkAlpha = 0x32;
constexpr u32 kPkRed = 0x36;
constexpr u32 kPkGreen = 0x3A;
constexpr u32 kPkBlue = 0x3E;
constexpr u32 kPkInterpolation = 0x42;
constexpr u32 kPkFilter = 0x43;
constexpr u32 kPkInterpParam = 0x44;
constexpr u32 kPkBlend = 0x46;
constexpr u32 kPkRegionKind = 0x47;
constexpr u32 kPkRegionIndex = 0x48;
constexpr u32 kPkNoColourInherit = 0x49;
constexpr u32 kPkNoRectInterp = 0x4A;
constexpr u32 kPkStencilCompare = 0x4B;
constexpr u32 kPkStencilWrite = 0x4C;
constexpr u32 kPkStencilRef = 0x4D;
constexpr u32 kPkMesh = 0x50;
constexpr u32 kPkMarker = 0x54;
constexpr u32 kPkAddressMode = 0x5D;
constexpr u32 kPkSecondTexture = 0x60;
constexpr u32 kPkEvent = 0x64;

// Texture records: a 16-byte lead, the 32-byte image header, then the pixels.
constexpr u32 kTexLead = 16;
constexpr u32 kImageHeaderSize = 32;
constexpr u32 kImgStoredSize = 0x00;
constexpr u32 kImgDecodedSize = 0x04;
constexpr u32 kImgWidth = 0x08;
constexpr u32 kImgHeight = 0x0A;
constexpr u32 kImgPaletteCount = 0x0C;
constexpr u32 kImgBitsPerPixel = 0x0E;
constexpr u32 kImgOption = 0x0F;
constexpr u32 kImgFormat = 0x10;
// Counted from the image header, so the pixels are 16 + 32 = 48 bytes into the texture record.
constexpr u32 kImgPixels = 0x20;

// Keyframe flags.
constexpr u32 kFlagLoopStart = 1;
constexpr u32 kFlagLoopBack = 2;
constexpr u32 kFlagStop = 4;
constexpr u32 kFlagEnd = 8;
constexpr u32 kFlagLoopSkip = 16;
constexpr u32 kLoopSlots = 8;

} // namespace pxd
