#pragma once
// The bytes of a loaded animation file, shared by every resource parsed from
// that handle. The last share frees the buffer when the handle owns it, and
// tells the handle it no longer has it; a buffer the handle does not own is
// left to its owner.

#include "Core/File/CFileHandle.h"
#include "Core/File/RefPtr.h"

#include <utility>

class PixieFileBytes {
public:
    explicit PixieFileBytes(RefPtr<CFileHandle> file) : m_file(std::move(file)) {}
    ~PixieFileBytes();
    PixieFileBytes(const PixieFileBytes&) = delete;
    PixieFileBytes& operator=(const PixieFileBytes&) = delete;

    CFileHandle* handle() const { return m_file.get(); }

private:
    RefPtr<CFileHandle> m_file;
};
