/*
 * Checks how precompiled Lua chunks are recognised, widened from 32-bit to native layout and
 * refused when damaged. Compiled probes cover the conversion: narrowing a native chunk and
 * widening it again must restore the same bytes and the same result. Chunks written by hand cover
 * the structural checks, with one property changed at a time. Two helpers serve the tests: kindOf
 * asks the converter for its verdict alone, and runChunk goes through the loader and the
 * interpreter, so a verdict can be compared with what really happens on loading.
 */
#include "framework/Script/LuaChunkConverter.h"
#include "framework/Script/ScriptChunkLoader.h"

#include "writers/LuaChunkWriter.h"

#include <gtest/gtest.h>

#include <lua.hpp>
#include <memory>
#include <string>

namespace {

using Bytes = std::vector<std::uint8_t>;

struct LuaDeleter {
    void operator()(lua_State* L) const { lua_close(L); }
};
using LuaPtr = std::unique_ptr<lua_State, LuaDeleter>;

// Loads and runs a chunk in a fresh state; the global `result` as text, or
// the error prefixed by "error: ".
std::string runChunk(const Bytes& chunk)
{
    LuaPtr L(luaL_newstate());
    // The second call runs only if loading succeeded. Either failure leaves its message on top of
    // the stack, and the text is copied before the state closes.
    if (loadScriptChunk(L.get(), chunk.data(), chunk.size()) != LUA_OK || lua_pcall(L.get(), 0, 0, 0) != LUA_OK)
        return std::string("error: ") + lua_tostring(L.get(), -1);
    lua_getglobal(L.get(), "result");
    // Null when the chunk set no result, which is normal for the hand-written chunks that only
    // return.
    const char* s = lua_tostring(L.get(), -1);
    return s ? s : "(no result)";
}

// Gives the converter's verdict without loading the chunk; the converted bytes are copied out on
// request, whatever the verdict.
LuaChunkKind kindOf(const Bytes& chunk, Bytes* out = nullptr)
{
    Bytes converted;
    const LuaChunkKind kind = LuaChunkConverter::toNative(chunk.data(), chunk.size(), converted, nullptr);
    if (out)
        *out = converted;
    return kind;
}

// Covers strings, numbers, booleans, nil, nested functions and captured variables, using no
// library function since runChunk opens none. The counter goes from 10 to 12.5 and then 12.75. The
// long string has 300 characters, so its stored length does not fit in one byte.
const std::string kProbeSource = R"(
local greeting = "hello, " .. "world"
local long = ")" + std::string(300, 'x') + R"("
local function counter(start)
  local n = start
  return function(step) n = n + step; return n end
end
function probe()
  local c = counter(10)
  c(2.5)
  local flags = { true, false, nil, 3 }
  return greeting .. "|" .. #long .. "|" .. c(0.25) .. "|" .. (flags[1] and "T" or "F") .. (flags[2] and "T" or "F")
end
result = probe()
)";

TEST(LuaChunkConverter, ThirtyTwoBitChunkRunsLikeItsNativeTwin)
{
    const std::string source = kProbeSource;
    const std::string expected = "hello, world|300|12.75|TF";
    EXPECT_EQ(runChunk(Bytes(source.begin(), source.end())), expected);
    // Stripping removes the line, local and upvalue names, so the two passes take the converter
    // through empty and filled debug sections.
    for (bool strip : {true, false}) {
        SCOPED_TRACE(strip ? "stripped" : "with debug information");
        const Bytes native = tools::compileLuaChunk(source, strip);
        const Bytes narrow = tools::luaChunkTo32Bit(native);
        EXPECT_EQ(kindOf(native), LuaChunkKind::Native);
        Bytes widened;
        EXPECT_EQ(kindOf(narrow, &widened), LuaChunkKind::Converted);
        EXPECT_EQ(widened, native); // widening restores the compiler's own bytes
        EXPECT_EQ(runChunk(native), expected);
        EXPECT_EQ(runChunk(narrow), expected);
    }
}

TEST(LuaChunkConverter, EveryTruncationIsRefused)
{
    const Bytes native = tools::compileLuaChunk(kProbeSource, false);
    for (const Bytes& chunk : {native, tools::luaChunkTo32Bit(native)}) {
        // Starts at 1 because empty input counts as text, and stops short of the full length,
        // which is valid. A single byte is already enough to be taken for a precompiled chunk.
        for (size_t n = 1; n < chunk.size(); ++n) {
            const Bytes cut(chunk.begin(), chunk.begin() + std::ptrdiff_t(n));
            ASSERT_EQ(kindOf(cut), LuaChunkKind::Invalid) << "prefix of " << n << " bytes";
        }
        // The header takes 18 bytes, so this cut falls inside the main function. Searching
        // backwards from position 0 makes the check a test for a prefix.
        EXPECT_EQ(runChunk(Bytes(chunk.begin(), chunk.begin() + 40)).rfind("error: malformed precompiled chunk", 0), 0u);
    }
}

// Writes a small precompiled main function by hand, with one chosen fault.
struct ChunkShape {
    // The default values together describe a valid chunk, so a case has to change only what it
    // tests.
    int sizeWidth = 8;
    int lineDefined = 0;
    int codeCount = 1;       // written as the count; one instruction follows when positive
    int constantType = -1;   // one constant of this type when not -1
    bool missingString = false;
    int lineInfo = 0;        // count of line entries
    int upvalueNames = 0;    // the function has one upvalue (_ENV)
    int nesting = 0;         // nested prototypes, one inside the other
    u8 version = 0x52;
};

class ChunkBytes {
public:
    explicit ChunkBytes(const ChunkShape& shape) : m_shape(shape) {}

    Bytes build()
    {
        // The width of size_t is declared here and used again by string(), so the two must agree
        // for the chunk to be readable.
        const u8 header[18] = {0x1b, 'L', 'u', 'a', m_shape.version, 0, 1, 4, u8(m_shape.sizeWidth), 4, 8, 0,
                               0x19, 0x93, '\r', '\n', 0x1a, '\n'};
        m_out.assign(header, header + sizeof header);
        function(0);
        return m_out;
    }

private:
    // Writes the low byte first. The cast to unsigned makes a negative value come out as its bit
    // pattern: -1 gives four bytes of 0xff.
    void int32(i32 v)
    {
        for (int i = 0; i < 4; ++i)
            m_out.push_back(u8(u32(v) >> (8 * i)));
    }
    // The stored length counts the closing zero, so "k" is written as length 2 followed by two
    // bytes. A missing string is a length of 0 with nothing after it, which is not the same as an
    // empty string of length 1.
    void string(const std::string& s, bool missing = false)
    {
        const u64 n = missing ? 0 : s.size() + 1;
        for (int i = 0; i < m_shape.sizeWidth; ++i)
            m_out.push_back(u8(n >> (8 * i)));
        if (!missing)
            m_out.insert(m_out.end(), s.c_str(), s.c_str() + s.size() + 1);
    }
    // Writes one function in the order in which the loader reads it: lines, code, constants,
    // nested functions, upvalues, debug information. A change in this order would make all later
    // fields be read from the wrong place.
    void function(int depth)
    {
        int32(m_shape.lineDefined);
        int32(0);
        m_out.insert(m_out.end(), {0, 1, 2}); // no parameters, vararg, stack size 2
        int32(m_shape.codeCount);
        // A single instruction follows however large the count is, so 0x7fffffff claims far more
        // code than the chunk holds.
        if (m_shape.codeCount > 0)
            int32(0x0080001f); // RETURN 0 1
        if (m_shape.constantType == -1) {
            int32(0);
        } else {
            int32(1);
            // The type decides how many bytes follow: none for nil, one for a boolean, eight for a
            // number, a string for type 4. An unknown type gets none.
            m_out.push_back(u8(m_shape.constantType));
            if (m_shape.constantType == 1)
                m_out.push_back(1);
            else if (m_shape.constantType == 3)
                m_out.insert(m_out.end(), 8, 0);
            else if (m_shape.constantType == 4)
                string("k", m_shape.missingString);
        }
        if (depth < m_shape.nesting) {
            int32(1);
            // The inner function is written in full before the outer one continues. A nesting of 2
            // gives three functions, at depths 0, 1 and 2.
            function(depth + 1);
        } else {
            int32(0);
        }
        int32(1);
        m_out.insert(m_out.end(), {1, 0}); // _ENV
        string("", true);
        int32(m_shape.lineInfo);
        for (int i = 0; i < m_shape.lineInfo; ++i)
            int32(1);
        int32(0);
        int32(m_shape.upvalueNames);
        for (int i = 0; i < m_shape.upvalueNames; ++i)
            string("_ENV");
    }

    ChunkShape m_shape;
    Bytes m_out;
};

TEST(LuaChunkConverter, ChecksTheStructureOfHandWrittenChunks)
{
    struct Case {
        const char* what;
        ChunkShape shape;
        bool accepted;
    };
    // Applies a change to a fresh default shape, so that no case inherits a fault from another.
    auto with = [](auto change) {
        ChunkShape s;
        change(s);
        return s;
    };
    // Limits are tested from both sides: one line entry for one instruction passes and two fail,
    // as do one and two names for the single upvalue, and kMaxNesting and one more.
    const Case cases[] = {
        {"minimal", {}, true},
        {"nil constant", with([](ChunkShape& s) { s.constantType = 0; }), true},
        {"number constant", with([](ChunkShape& s) { s.constantType = 3; }), true},
        {"string constant", with([](ChunkShape& s) { s.constantType = 4; }), true},
        {"boolean constant", with([](ChunkShape& s) { s.constantType = 1; }), true},
        {"line info as long as the code", with([](ChunkShape& s) { s.lineInfo = 1; }), true},
        {"named upvalue", with([](ChunkShape& s) { s.upvalueNames = 1; }), true},
        {"deepest nesting", with([](ChunkShape& s) { s.nesting = LuaChunkConverter::kMaxNesting; }), true},
        {"unknown constant type", with([](ChunkShape& s) { s.constantType = 7; }), false},
        {"string constant without bytes", with([](ChunkShape& s) { s.constantType = 4;
                                                         s.missingString = true; }), false},
        {"line info longer than the code", with([](ChunkShape& s) { s.lineInfo = 2; }), false},
        {"more upvalue names than upvalues", with([](ChunkShape& s) { s.upvalueNames = 2; }), false},
        {"negative line number", with([](ChunkShape& s) { s.lineDefined = -1; }), false},
        {"negative code count", with([](ChunkShape& s) { s.codeCount = -1; }), false},
        {"huge code count", with([](ChunkShape& s) { s.codeCount = 0x7fffffff; }), false},
        {"nesting too deep", with([](ChunkShape& s) { s.nesting = LuaChunkConverter::kMaxNesting + 1; }), false},
        {"other version", with([](ChunkShape& s) { s.version = 0x51; }), false},
        {"two-byte size_t", with([](ChunkShape& s) { s.sizeWidth = 2; }), false},
    };
    for (const Case& c : cases) {
        for (int width : {8, 4}) {
            ChunkShape shape = c.shape;
            // Only the default width is replaced, so the case with a two-byte size_t keeps its
            // fault in both passes.
            if (shape.sizeWidth == 8)
                shape.sizeWidth = width;
            SCOPED_TRACE(std::string(c.what) + (width == 4 ? ", 32-bit" : ", native"));
            const Bytes chunk = ChunkBytes(shape).build();
            const LuaChunkKind kind = kindOf(chunk);
            if (!c.accepted) {
                EXPECT_EQ(kind, LuaChunkKind::Invalid);
                // The loader has to refuse the chunk as well, not just the converter.
                EXPECT_EQ(runChunk(chunk).rfind("error: ", 0), 0u);
                continue;
            }
            // The same shape is native with 8-byte sizes and needs converting with 4-byte ones.
            EXPECT_EQ(kind, width == 8 ? LuaChunkKind::Native : LuaChunkKind::Converted);
            EXPECT_EQ(runChunk(chunk), "(no result)"); // loads and runs (it only returns)
        }
    }
}

TEST(LuaChunkConverter, TextIsPassedToTheParser)
{
    EXPECT_EQ(kindOf({}), LuaChunkKind::Text);
    const std::string good = "result = 'text ' .. 4";
    EXPECT_EQ(runChunk(Bytes(good.begin(), good.end())), "text 4");
    // Faulty source is reported by the Lua parser, and runChunk passes its message on as an error.
    const std::string bad = "result = = 1";
    EXPECT_EQ(runChunk(Bytes(bad.begin(), bad.end())).rfind("error: ", 0), 0u);
}

} // namespace
