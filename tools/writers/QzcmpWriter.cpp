/*
 * Packs byte buffers into QZCMP_V1 blocks: the stream functions turn data into bare codes, and the
 * encode functions pass the result to qzcmpWrap, which puts the header in front. The slide and LZ
 * streams share one code layout, in which a first byte below 128 counts literals and higher values
 * start one-, two- or three-byte matches. They differ in how a match is addressed, by position in
 * a 4096-byte window or by distance back. The Huffman and LZ-over-zlib encoders also patch header
 * fields after wrapping.
 */
#include "writers/QzcmpWriter.h"

#include "Core/Decode/QzcmpHeader.h"
#include "Core/Decode/QzcmpHuffmanTree.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <string>

namespace tools {
namespace {

void put32(Bytes& out, u32 v)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(u8(v >> (8 * i)));
}

// Literal runs of at most 127 bytes, flushed before every match.
class LiteralRun {
public:
    // Keeps a reference to the output, so whoever writes a match code there must call flush first,
    // and once more at the end, or literals land out of order or are lost.
    explicit LiteralRun(Bytes& out) : m_out(out) {}
    void add(u8 b)
    {
        m_pending.push_back(b);
        // 127 is the largest count that stays below 128, where the match codes begin.
        if (m_pending.size() == 127)
            flush();
    }
    void flush()
    {
        if (m_pending.empty())
            return;
        m_out.push_back(u8(m_pending.size()));
        m_out.insert(m_out.end(), m_pending.begin(), m_pending.end());
        m_pending.clear();
    }

private:
    Bytes& m_out;
    Bytes m_pending;
};

// The window of type 2, kept plainly: tests and seeds are small.
struct SlideWindow {
    // The newest byte is at 4095 and the oldest at 0.
    u8 bytes[4096];
    SlideWindow()
    {
        // Sixteen bytes of each value, from 0 up to 255 at 4080-4095. Matches may point into this
        // fill before any data has been pushed, so a decoder has to start from the same contents.
        for (u32 i = 0; i < 4096; ++i)
            bytes[i] = u8(i / 16);
    }
    void push(const u8* p, u32 n)
    {
        // The regions overlap, hence memmove. n must not exceed 4096; the longest match pushed is
        // 514.
        std::memmove(bytes, bytes + n, 4096 - n);
        std::memcpy(bytes + 4096 - n, p, n);
    }
};

} // namespace

Bytes qzcmpWrap(u32 type, const Bytes& payload, u32 unpackedSize)
{
    Bytes out(kQzcmpHeaderSize);
    std::memcpy(out.data(), "QZCMP_V1", 8);
    // The packed size counts the header too.
    u64 packed = kQzcmpHeaderSize + payload.size();
    if (type == kQzcmpHuffman)
        packed *= 8; // whole bytes of bits; encodeQzcmpHuffman puts the exact count
    // Three little-endian words: type at 8, packed size at 12, unpacked size at 16.
    for (int i = 0; i < 4; ++i) {
        out[8 + i] = u8(type >> (8 * i));
        out[12 + i] = u8(packed >> (8 * i));
        out[16 + i] = u8(unpackedSize >> (8 * i));
    }
    out.insert(out.end(), payload.begin(), payload.end());
    return out;
}

// Here a first byte below 128 is a repeat count and one above it a literal count, the reverse of
// the other streams. "AAAB" becomes 3, 'A', 129, 'B'.
Bytes qzcmpRleStream(const Bytes& data)
{
    Bytes out;
    Bytes literals;
    auto flush = [&] {
        // Literals pile up without limit and are split here, as 128 + 127 = 255 is the highest
        // count byte.
        for (size_t at = 0; at < literals.size(); at += 127) {
            size_t n = std::min<size_t>(127, literals.size() - at);
            out.push_back(u8(128 + n));
            out.insert(out.end(), literals.begin() + std::ptrdiff_t(at), literals.begin() + std::ptrdiff_t(at + n));
        }
        literals.clear();
    };
    for (size_t i = 0; i < data.size();) {
        size_t run = 1;
        // The cap keeps the repeat count below 128; 130 equal bytes become runs of 127 and 3.
        while (i + run < data.size() && data[i + run] == data[i] && run < 127)
            ++run;
        // A pair costs two bytes either way, and coding it as a run would split the literals
        // around it.
        if (run >= 3) {
            flush();
            out.push_back(u8(run));
            out.push_back(data[i]);
        } else {
            literals.insert(literals.end(), data.begin() + std::ptrdiff_t(i), data.begin() + std::ptrdiff_t(i + run));
        }
        i += run;
    }
    flush();
    return out;
}

Bytes qzcmpSlideStream(const Bytes& data)
{
    Bytes out;
    LiteralRun literals(out);
    SlideWindow window;
    for (size_t i = 0; i < data.size();) {
        u32 bestLen = 0, bestPos = 0;
        const u32 maxLen = u32(std::min<size_t>(514, data.size() - i));
        // Tries every window position for the longest match; on a tie the lowest position stays.
        for (u32 p = 0; p < 4096 && bestLen < maxLen; ++p) {
            if (window.bytes[p] != data[i])
                continue;
            u32 n = 1;
            // Stopping at the window's end means a match never needs bytes that it produces
            // itself.
            while (n < maxLen && p + n < 4096 && window.bytes[p + n] == data[i + n])
                ++n;
            if (n > bestLen) {
                bestLen = n;
                bestPos = p;
            }
        }
        Bytes code;
        const u32 n = bestLen, p = bestPos;
        // Length 2-4 within the newest 16 bytes fits one byte: n = 3, p = 4090 gives 128 + 32 + 10
        // = 170.
        if (n >= 2 && n <= 4 && p >= 4080) {
            code = {u8(128 + ((n - 1) << 4) + (p - 4080))};
        } else if (n >= 2 && n <= 33 && p >= 3840) {
            code = {u8(192 + (n - 2)), u8(p - 3840)};
        } else if (n >= 3) {
            // Nine bits of length and twelve of position: n = 100, p = 1000 gives l = 97 and the
            // bytes 230, 19, 232.
            u32 l = n - 3;
            code = {u8(224 + (l >> 4)), u8(((l & 15) << 4) | (p >> 8)), u8(p & 255)};
        }
        // Reached without a match, or with a two-byte match too far back for the shorter codes.
        if (code.empty()) {
            literals.add(data[i]);
            window.push(&data[i], 1);
            ++i;
            continue;
        }
        literals.flush();
        out.insert(out.end(), code.begin(), code.end());
        // Pushed only after coding, because p refers to the window as it was before this match.
        window.push(&data[i], n);
        i += n;
    }
    literals.flush();
    return out;
}

// Finds matches through hash chains: head holds the latest position for a hash and prev links to
// the one before it. Eight 'a' bytes become 2, 'a', 'a', 145 (length 2, distance 2), 179 (length
// 4, distance 4).
Bytes qzcmpLzStream(const Bytes& data)
{
    Bytes out;
    LiteralRun literals(out);
    constexpr u32 kHashSize = 1u << 15;
    constexpr int kChain = 48;
    std::vector<i64> head(kHashSize, -1);
    std::vector<i64> prev(data.size(), -1);
    auto hash = [&](size_t i) {
        u32 v = u32(data[i]) | u32(data[i + 1]) << 8 | u32(data[i + 2]) << 16;
        // Shifting by 17 leaves 15 bits, so the result is always below kHashSize.
        return (v * 2654435761u) >> 17;
    };
    auto insert = [&](size_t i) {
        // A hash reads three bytes, so the last two positions are never entered.
        if (i + 2 >= data.size())
            return;
        u32 h = hash(i);
        prev[i] = head[h];
        head[h] = i64(i);
    };
    for (size_t i = 0; i < data.size();) {
        u32 bestLen = 0, bestDist = 0;
        if (i + 2 < data.size()) {
            const u32 maxLen = u32(std::min<size_t>(514, data.size() - i));
            i64 cand = head[hash(i)];
            for (int chain = 0; cand >= 0 && chain < kChain; ++chain, cand = prev[size_t(cand)]) {
                u32 dist = u32(i - size_t(cand));
                // Chains run from newest to oldest, so the candidates after this one are even
                // farther away.
                if (dist > 4096)
                    break;
                u32 cap = std::min(maxLen, dist); // no match longer than its distance
                if (cap <= bestLen)
                    continue;
                u32 n = 0;
                while (n < cap && data[size_t(cand) + n] == data[i + n])
                    ++n;
                if (n > bestLen) {
                    bestLen = n;
                    bestDist = dist;
                }
            }
        }
        // The chains are keyed on three bytes and can miss two-byte matches, so the nearest 16
        // distances are compared directly.
        if (bestLen < 3 && i >= 1) {
            // Short near matches have a one-byte code.
            for (u32 dist = 1; dist <= 16 && dist <= i; ++dist) {
                u32 n = 0;
                while (n < 4 && n < dist && i + n < data.size() && data[i - dist + n] == data[i + n])
                    ++n;
                if (n >= 2 && n > bestLen) {
                    bestLen = n;
                    bestDist = dist;
                }
            }
        }
        const u32 n = bestLen, d = bestDist;
        if (n >= 2 && n <= 4 && d <= 16) {
            literals.flush();
            out.push_back(u8(128 + ((n - 1) << 4) + (d - 1)));
        } else if (n >= 3) {
            literals.flush();
            if (n <= 33 && d <= 256) {
                out.push_back(u8(192 + (n - 2)));
                out.push_back(u8(d - 1));
            } else {
                // Distance is stored minus one so that 4096 fits twelve bits: n = 40, d = 300
                // gives 226, 81, 43.
                u32 l = n - 3;
                out.push_back(u8(224 + (l >> 4)));
                out.push_back(u8(((l & 15) << 4) | ((d - 1) >> 8)));
                out.push_back(u8((d - 1) & 255));
            }
        } else {
            literals.add(data[i]);
            insert(i);
            ++i;
            continue;
        }
        // Positions inside the match are entered too, so later matches can start there.
        for (u32 k = 0; k < n; ++k)
            insert(i + k);
        i += n;
    }
    literals.flush();
    return out;
}

Bytes encodeQzcmpRle(const Bytes& data) { return qzcmpWrap(kQzcmpRle, qzcmpRleStream(data), u32(data.size())); }
Bytes encodeQzcmpSlide(const Bytes& data) { return qzcmpWrap(kQzcmpSlide, qzcmpSlideStream(data), u32(data.size())); }
Bytes encodeQzcmpLz(const Bytes& data) { return qzcmpWrap(kQzcmpLz, qzcmpLzStream(data), u32(data.size())); }

// The payload is 256 frequency words followed by the code bits, highest bit first.
Bytes encodeQzcmpHuffman(const Bytes& data)
{
    u32 freq[256] = {};
    for (u8 b : data)
        ++freq[b];
    u32 distinct = 0, only = 0;
    for (u32 s = 0; s < 256; ++s)
        if (freq[s]) {
            ++distinct;
            only = s;
        }
    // The mask wraps symbol 255 to 0. The added count is also written in the frequency table, so
    // the stored table describes the tree used here.
    if (distinct == 1)
        freq[(only + 1) & 255] = 1;

    // The codes are the paths of the engine's own tree: the format is that tree.
    std::vector<std::string> codes(256);
    QzcmpHuffmanNode* root = qzcmpBuildHuffmanTree(freq);
    // Walks the tree with an explicit stack, each entry carrying the bits that lead to its node.
    std::vector<std::pair<const QzcmpHuffmanNode*, std::string>> stack;
    if (root)
        stack.push_back({root, ""});
    while (!stack.empty()) {
        auto [node, path] = stack.back();
        stack.pop_back();
        if (!node->zero && !node->one) {
            codes[node->symbol] = path;
            continue;
        }
        if (node->zero)
            stack.push_back({node->zero, path + '0'});
        if (node->one)
            stack.push_back({node->one, path + '1'});
    }
    // The codes are string copies, so the tree is no longer needed.
    qzcmpFreeTree(root);

    Bytes payload;
    for (u32 s = 0; s < 256; ++s)
        put32(payload, freq[s]);
    u64 bits = 0;
    u8 acc = 0;
    for (u8 b : data) {
        for (char c : codes[b]) {
            acc = u8(acc << 1 | (c == '1'));
            if ((++bits & 7) == 0) {
                payload.push_back(acc);
                acc = 0;
            }
        }
    }
    // Left-aligns the last bits: 101 is held as 5 and written as 160.
    if (bits & 7)
        payload.push_back(u8(acc << (8 - (bits & 7))));
    Bytes block = qzcmpWrap(kQzcmpHuffman, payload, u32(data.size()));
    // The packed size counts bits exactly, not the padded bytes.
    u32 packedBits = u32(kQzcmpHuffmanMinBits + bits);
    for (int i = 0; i < 4; ++i)
        block[12 + i] = u8(packedBits >> (8 * i));
    return block;
}

Bytes encodeQzcmpZlib(const Bytes& data, int level)
{
    // length goes in as the buffer's capacity and comes back as the compressed size.
    uLongf length = compressBound(uLong(data.size()));
    Bytes z(length);
    compress2(z.data(), &length, data.data(), uLong(data.size()), level);
    z.resize(length);
    return qzcmpWrap(kQzcmpZlib, z, u32(data.size()));
}

Bytes encodeQzcmpLzZlib(const Bytes& data, int level)
{
    // The zlib block is relabelled with the outer type, then LZ-packed whole, header included. The
    // outer unpacked size is therefore that of the inner block, not of data.
    Bytes inner = encodeQzcmpZlib(data, level);
    for (int i = 0; i < 4; ++i)
        inner[8 + i] = u8(kQzcmpLzZlib >> (8 * i));
    return qzcmpWrap(kQzcmpLzZlib, qzcmpLzStream(inner), u32(inner.size()));
}

Bytes encodeQzcmp(u32 type, const Bytes& data)
{
    switch (type) {
    case kQzcmpRle: return encodeQzcmpRle(data);
    case kQzcmpSlide: return encodeQzcmpSlide(data);
    case kQzcmpHuffman: return encodeQzcmpHuffman(data);
    case kQzcmpLz: return encodeQzcmpLz(data);
    case kQzcmpZlib: return encodeQzcmpZlib(data);
    case kQzcmpLzZlib: return encodeQzcmpLzZlib(data);
    }
    return {};
}

} // namespace tools
