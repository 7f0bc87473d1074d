#pragma once
// A file-backed resource: its class decides what the loaded bytes become (a
// table, animation data, a texture, ...). The resource manager opens, reads,
// decodes and hands the bytes over; users hold it by its reference count.

#include "Core/File/RefPtr.h"
#include "Core/Types.h"
#include "framework/Resource/ResourceState.h"

#include <atomic>

class CFileHandle;

class CResourceFile {
public:
    static constexpr u32 kNameSize = 32;

    CResourceFile() = default;
    virtual ~CResourceFile();
    CResourceFile(const CResourceFile&) = delete;
    CResourceFile& operator=(const CResourceFile&) = delete;

    // Builds the content from the loaded bytes, on the main thread. A class
    // that cannot use the bytes calls refuseLoad(); the resource then fails.
    virtual void onLoaded(const void* data, u32 size, const char* name, RefPtr<CFileHandle> file) = 0;
    // Called just before the manager deletes the resource.
    virtual void onReleased() = 0;

    // True once the resource can never become ready.
    bool failed() const { return state.load() == kResourceFailed; }

    // The file name, zero-padded (at most 31 characters).
    char name[kNameSize] = {};
    // The loaded bytes: the file handle's data or the decoded buffer.
    const u8* data = nullptr;
    RefPtr<CFileHandle> file;
    u32 size = 0;
    // Memory-pack slot to look the name up in; -1 for a loose file.
    i32 archiveIndex = -1;
    i32 refs = 0;
    // Updates counted since refs fell to 0.
    i32 idleFrames = 0;
    // Atomic: the decode thread moves a queued resource on while users poll.
    std::atomic<ResourceState> state{kResourceNone};
    // Set when the data was handed to onLoaded and accepted.
    u8 loaded = 0;
    // The file is an .lzs stream.
    u8 compressed = 0;
    // Release `file` right after onLoaded (the class kept a copy or a product).
    u8 dropFile = 0;

protected:
    // From onLoaded: the bytes are unusable (the manager logs the file once).
    void refuseLoad() { m_loadRefused = 1; }

private:
    friend class CResourceMgr;
    u8 m_loadRefused = 0;
};
