/*
 * Serialises shader blobs to bytes and parses them back. Reader walks a byte range with a cursor
 * and refuses reads that would pass its end; Writer appends to a growing vector. parseShaderBlob
 * and writeShaderBlob visit the same fields in the same order, so a layout change in one needs the
 * same change in the other and a new kVersion.
 */
#include "Host/d3d10/ShaderBlob.h"

#include <cstring>

namespace d3d10 {
namespace {

constexpr std::uint32_t kMagic = 0x42535756u; // "VWSB"
constexpr std::uint32_t kVersion = 1;
// No table of a real shader comes near this; it bounds what a damaged count can ask for.
constexpr std::uint32_t kMaxEntries = 4096;

class Reader {
public:
    Reader(const std::uint8_t* data, std::size_t size) : m_data(data), m_size(size) {}

    bool u32(std::uint32_t* out)
    {
        // m_pos only advances after a successful check, so it never passes m_size and the
        // subtraction cannot wrap.
        if (m_size - m_pos < 4 || m_pos > m_size)
            return false;
        const std::uint8_t* p = m_data + m_pos;
        *out = std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
        m_pos += 4;
        return true;
    }
    bool str(std::string* out)
    {
        std::uint32_t n = 0;
        // Compares the length with the bytes left instead of adding it to the position, which
        // could wrap where size_t is 32 bits: a length of 0xFFFFFFFF with 10 bytes left simply
        // fails.
        if (!u32(&n) || std::uint64_t(n) > std::uint64_t(m_size - m_pos))
            return false;
        out->assign(reinterpret_cast<const char*>(m_data + m_pos), n);
        m_pos += n;
        return true;
    }
    // Checked before the caller resizes a table, so a bad count fails without a huge allocation.
    bool count(std::uint32_t* out) { return u32(out) && *out <= kMaxEntries; }
    bool atEnd() const { return m_pos == m_size; }

private:
    const std::uint8_t* m_data;
    std::size_t m_size;
    std::size_t m_pos = 0;
};

class Writer {
public:
    void u32(std::uint32_t v)
    {
        // Lowest byte first whatever the host's byte order: 0x42535756 goes out as 56 57 53 42.
        for (int i = 0; i < 4; ++i)
            m_out.push_back(std::uint8_t(v >> (8 * i)));
    }
    void str(const std::string& s)
    {
        u32(std::uint32_t(s.size()));
        m_out.insert(m_out.end(), s.begin(), s.end());
    }
    // Moves the bytes out, so the writer is finished after this.
    std::vector<std::uint8_t> take() { return std::move(m_out); }

private:
    std::vector<std::uint8_t> m_out;
};

} // namespace

bool parseShaderBlob(const void* data, std::size_t size, ShaderBlob* out)
{
    if (!data || !out)
        return false;
    Reader r(static_cast<const std::uint8_t*>(data), size);
    std::uint32_t magic = 0, version = 0, stage = 0, n = 0;
    // Filled locally and moved to out at the very end, so a failed parse leaves the caller's blob
    // unchanged.
    ShaderBlob b;
    if (!r.u32(&magic) || magic != kMagic || !r.u32(&version) || version != kVersion || !r.u32(&stage) || stage > 1)
        return false;
    b.stage = ShaderStage(stage);
    if (!r.str(&b.source) || !r.count(&n))
        return false;
    b.constantBuffers.resize(n);
    for (auto& cb : b.constantBuffers) {
        std::uint32_t vars = 0;
        if (!r.str(&cb.name) || !r.str(&cb.glName) || !r.u32(&cb.type) || !r.u32(&cb.size) || !r.u32(&cb.bindPoint) ||
            !r.count(&vars))
            return false;
        cb.variables.resize(vars);
        for (auto& v : cb.variables)
            if (!r.str(&v.name) || !r.u32(&v.offset) || !r.u32(&v.size))
                return false;
    }
    if (!r.count(&n))
        return false;
    b.resources.resize(n);
    for (auto& res : b.resources)
        if (!r.str(&res.name) || !r.str(&res.glName) || !r.u32(&res.type) || !r.u32(&res.bindPoint) || !r.u32(&res.bindCount))
            return false;
    if (!r.count(&n))
        return false;
    b.inputs.resize(n);
    for (auto& in : b.inputs)
        if (!r.str(&in.semanticName) || !r.u32(&in.semanticIndex) || !r.str(&in.glName))
            return false;
    // Trailing bytes make the blob malformed: size must be exact, not just large enough.
    if (!r.atEnd())
        return false;
    *out = std::move(b);
    return true;
}

// For the result to parse again, the stage must be 0 or 1 and each table must hold at most
// kMaxEntries rows.
std::vector<std::uint8_t> writeShaderBlob(const ShaderBlob& b)
{
    Writer w;
    w.u32(kMagic);
    w.u32(kVersion);
    w.u32(std::uint32_t(b.stage));
    w.str(b.source);
    w.u32(std::uint32_t(b.constantBuffers.size()));
    for (const auto& cb : b.constantBuffers) {
        w.str(cb.name);
        w.str(cb.glName);
        w.u32(cb.type);
        w.u32(cb.size);
        w.u32(cb.bindPoint);
        w.u32(std::uint32_t(cb.variables.size()));
        for (const auto& v : cb.variables) {
            w.str(v.name);
            w.u32(v.offset);
            w.u32(v.size);
        }
    }
    w.u32(std::uint32_t(b.resources.size()));
    for (const auto& res : b.resources) {
        w.str(res.name);
        w.str(res.glName);
        w.u32(res.type);
        w.u32(res.bindPoint);
        w.u32(res.bindCount);
    }
    w.u32(std::uint32_t(b.inputs.size()));
    for (const auto& in : b.inputs) {
        w.str(in.semanticName);
        w.u32(in.semanticIndex);
        w.str(in.glName);
    }
    return w.take();
}

} // namespace d3d10
