#pragma once

#include "Core/Types.h"

#include <cstring>

// One block of the save data: its bytes, how many of them are saved, and its
// new-game contents.
class CSaveBlock {
public:
    virtual ~CSaveBlock() = default;
    virtual u32 size() const = 0;
    // Copies the first `size` data bytes to `dst`.
    virtual void save(u32 size, u8* dst) const { std::memcpy(dst, bytes(), size); }
    // Copies `size` bytes from `src` into the data. The version is always 100.
    virtual void load(i32 version, u32 size, const u8* src)
    {
        (void)version;
        std::memcpy(bytes(), src, size);
    }
    virtual void reset() {}

    virtual u8* bytes() = 0;
    virtual const u8* bytes() const = 0;
};

// A block whose saved size is its whole data.
template <u32 N>
class CFixedSaveBlock : public CSaveBlock {
public:
    u32 size() const override { return N; }
    u8* bytes() override { return m_data; }
    const u8* bytes() const override { return m_data; }
    void reset() override { std::memset(m_data, 0, N); }

protected:
    u8 m_data[N] = {};
};
