#pragma once
// A menu screen's hold on one loaded animation file ("ch%4d.pxd"): the
// screen looks the file up, keeps one reference on it while it lives and
// makes its instances from it. The screens only look their files up; the
// boot scene loads them. A file that is not loaded gives empty instances,
// which the helpers of MenuAnim.h treat as showing nothing: the screen still
// runs, takes input, and counts any wait for an animation's end as over.

#include "Core/File/RefPtr.h"
#include "Core/Types.h"

class CResourceFile;
class PixieInstance;

class CMenuAnimFile {
public:
    CMenuAnimFile() = default;
    ~CMenuAnimFile();
    CMenuAnimFile(const CMenuAnimFile&) = delete;
    CMenuAnimFile& operator=(const CMenuAnimFile&) = delete;

    // Takes the reference on "ch<number>.pxd"; false when it is not loaded.
    bool take(i32 fileNumber);
    // Gives the reference back (nothing when none is held).
    void release();
    bool loaded() const { return m_file != nullptr; }

    // A new instance of the object: rotation 0, scale 1, hidden, opaque
    // white, its draw list built by the workers. Empty without the file or
    // a free instance.
    RefPtr<PixieInstance> createInstance(const char* objectKey) const;

private:
    CResourceFile* m_file = nullptr;
    i32 m_dataId = -1;
};
