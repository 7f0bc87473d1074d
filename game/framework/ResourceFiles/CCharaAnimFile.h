#pragma once
// A 2D animation file as a resource: "%d.lzs" from the character-animation
// pack in slot 1 (compressed), or a loose "ch%d.pxd". Once loaded it is handed
// to the Pixie manager under its animation data id.

#include "framework/Resource/CResourceFile.h"

class CCharaAnimFile : public CResourceFile {
public:
    static constexpr i32 kAnimationPackSlot = 1;

    CCharaAnimFile(i32 animationId, bool isLzs);

    void onLoaded(const void* bytes, u32 byteCount, const char* name, RefPtr<CFileHandle> handle) override;
    void onReleased() override;

    i32 id;
};
