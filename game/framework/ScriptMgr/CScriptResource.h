#pragma once
// The script bundle "script.lub" as a resource: a 16-aligned copy of the
// loaded bytes, kept until the resource manager purges it. The boot scene
// hands the copy to CScriptHost::installBundle, which takes its own.

#include "framework/Resource/CResourceFile.h"

class CScriptResource : public CResourceFile {
public:
    CScriptResource() = default;
    ~CScriptResource() override;

    void onLoaded(const void* bytes, u32 byteCount, const char* name, RefPtr<CFileHandle> handle) override;
    void onReleased() override;

    // The copy and its length. They hide the base's data and size on purpose:
    // the file's own bytes go with the file handle right after loading, so
    // through this class only the copy can be reached.
    u8* data = nullptr;
    u32 size = 0;

private:
    void freeCopy();
};
