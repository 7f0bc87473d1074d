#include "framework/Script/LuaChunkConverter.h"

#include <cstring>

namespace {

// The fixed part of a Lua 5.2 binary chunk header: signature, version 5.2,
// official format, little-endian, 4-byte int, (size_t width), 4-byte
// instruction, 8-byte non-integral number, then the tail that catches text
// mode corruption.
constexpr size_t kHeaderSize = 18;
constexpr size_t kSizeTField = 8;
const u8 kNativeHeader[kHeaderSize] = {0x1b, 'L', 'u', 'a', 0x52, 0, 1, 4, u8(sizeof(size_t)), 4, 8, 0,
                                       0x19, 0x93, '\r', '\n', 0x1a, '\n'};

constexpr int kTypeNil = 0;
constexpr int kTypeBoolean = 1;
constexpr int kTypeNumber = 3;
constexpr int kTypeString = 4;

// Walks one chunk from its first function prototype, copying it to `out`
// (when given) with every size_t widened to 8 bytes.
class ChunkWalker {
public:
    ChunkWalker(const u8* data, size_t size, size_t sizeWidth, std::vector<u8>* out)
        : m_data(data), m_size(size), m_pos(kHeaderSize), m_sizeWidth(sizeWidth), m_out(out)
    {
    }

    bool function(int depth)
    {
        if (depth > LuaChunkConverter::kMaxNesting)
            return fail("functions nested too deeply");
        u32 count;
        // line defined, last line defined (the loader refuses negative ints
        // anywhere), then parameter count, vararg flag, stack size
        if (!readCount(count) || !readCount(count) || !copy(3))
            return false;
        if (!readCount(count) || !copyArray(count, 4)) // code
            return false;
        const u32 codeCount = count;
        if (!readCount(count))
            return false;
        for (u32 i = 0; i < count; ++i)
            if (!constant())
                return false;
        if (!readCount(count))
            return false;
        for (u32 i = 0; i < count; ++i)
            if (!function(depth + 1))
                return false;
        if (!readCount(count) || !copyArray(count, 2)) // upvalues: in-stack flag, index
            return false;
        const u32 upvalueCount = count;
        // debug information: source, line info, local variables, upvalue names
        if (!string(true))
            return false;
        if (!readCount(count))
            return false;
        if (count != 0 && count != codeCount)
            return fail("line information does not match the code");
        if (!copyArray(count, 4))
            return false;
        if (!readCount(count))
            return false;
        for (u32 i = 0, pc; i < count; ++i) // name, first and last pc
            if (!string(false) || !readCount(pc) || !readCount(pc))
                return false;
        if (!readCount(count))
            return false;
        if (count > upvalueCount)
            return fail("more upvalue names than upvalues");
        for (u32 i = 0; i < count; ++i)
            if (!string(true))
                return false;
        return true;
    }

    const char* error() const { return m_error; }

private:
    bool fail(const char* why)
    {
        if (!m_error)
            m_error = why;
        return false;
    }

    bool need(u64 n)
    {
        if (n > m_size - m_pos)
            return fail("truncated");
        return true;
    }

    bool copy(u64 n)
    {
        if (!need(n))
            return false;
        if (m_out)
            m_out->insert(m_out->end(), m_data + m_pos, m_data + m_pos + n);
        m_pos += n;
        return true;
    }

    bool copyArray(u32 count, u32 stride) { return copy(u64(count) * stride); }

    // A non-negative int, copied as it stands.
    bool readCount(u32& count)
    {
        if (!need(4))
            return false;
        const u8* p = m_data + m_pos;
        const u32 v = u32(p[0]) | u32(p[1]) << 8 | u32(p[2]) << 16 | u32(p[3]) << 24;
        if (v > 0x7fffffffu)
            return fail("negative integer");
        count = v;
        return copy(4);
    }

    bool constant()
    {
        if (!need(1))
            return false;
        const int type = m_data[m_pos];
        if (!copy(1))
            return false;
        switch (type) {
        case kTypeNil:
            return true;
        case kTypeBoolean:
            return copy(1);
        case kTypeNumber:
            return copy(8);
        case kTypeString:
            // The loader stores a missing string constant as a null string.
            return string(false);
        default:
            return fail("unknown constant type");
        }
    }

    // A size_t length (0 for a missing string) and that many bytes, the last
    // of them the terminator.
    bool string(bool mayBeMissing)
    {
        if (!need(m_sizeWidth))
            return false;
        u64 length = 0;
        for (size_t i = 0; i < m_sizeWidth; ++i)
            length |= u64(m_data[m_pos + i]) << (8 * i);
        m_pos += m_sizeWidth;
        if (m_out)
            for (size_t i = 0; i < sizeof(size_t); ++i)
                m_out->push_back(u8(length >> (8 * i)));
        if (length == 0)
            return mayBeMissing ? true : fail("missing string");
        return copy(length);
    }

    const u8* m_data;
    size_t m_size;
    size_t m_pos;
    size_t m_sizeWidth;
    std::vector<u8>* m_out;
    const char* m_error = nullptr;
};

} // namespace

LuaChunkKind LuaChunkConverter::toNative(const u8* data, size_t size, std::vector<u8>& out, const char** error)
{
    const char* unused = nullptr;
    const char*& why = error ? *error : unused;
    why = nullptr;
    out.clear();
    // The loader takes anything not starting with the signature's first byte as source text.
    if (size == 0 || data[0] != kNativeHeader[0])
        return LuaChunkKind::Text;
    if (size < kHeaderSize || std::memcmp(data, kNativeHeader, kSizeTField) != 0 ||
        std::memcmp(data + kSizeTField + 1, kNativeHeader + kSizeTField + 1, kHeaderSize - kSizeTField - 1) != 0) {
        why = "not a Lua 5.2 chunk of a little-endian program with 4-byte int and 8-byte number";
        return LuaChunkKind::Invalid;
    }
    const size_t sizeWidth = data[kSizeTField];
    if (sizeWidth != 4 && sizeWidth != 8) {
        why = "size_t is neither 4 nor 8 bytes";
        return LuaChunkKind::Invalid;
    }
    const bool convert = sizeWidth != kNativeHeader[kSizeTField];
    if (convert) {
        out.reserve(size + size / 2);
        out.assign(kNativeHeader, kNativeHeader + kHeaderSize);
    }
    ChunkWalker walker(data, size, sizeWidth, convert ? &out : nullptr);
    if (!walker.function(0)) {
        why = walker.error();
        out.clear();
        return LuaChunkKind::Invalid;
    }
    return convert ? LuaChunkKind::Converted : LuaChunkKind::Native;
}
