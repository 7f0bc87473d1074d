#pragma once
// A texture from an image file in memory for the map's bank images: the
// decoded pixels are copied into a 128-aligned buffer of at least 128 bytes
// that the texture keeps (its address goes to `pixels`).

#include "Core/File/RefPtr.h"
#include "Core/Types.h"

class CGraResource;

RefPtr<CGraResource> createTextureFromImage(const void* image, u64 size, void** pixels);
