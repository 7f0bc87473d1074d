/*
 * Produces Lua 5.2 bytecode in two independent steps. Compiling writes the source to a scratch
 * folder, runs luac on it as a child process and reads back the result, or the error text on
 * failure. Narrowing walks a native chunk once from front to back, copying it while each 8-byte
 * string length is replaced by a 4-byte one. Both steps report failure with std::runtime_error.
 */
#include "writers/LuaChunkWriter.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

// Handed to posix_spawn so that the child inherits this process's environment.
extern char** environ;

namespace tools {
namespace {

// A file that cannot be opened reads as empty; no error is raised.
std::vector<std::uint8_t> readAll(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A private scratch folder, removed with everything in it.
class ScratchDir {
public:
    ScratchDir()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "vwluacXXXXXX").string();
        // mkdtemp replaces the X characters in place, so it needs the string's own writable
        // buffer.
        if (!mkdtemp(pattern.data()))
            throw std::runtime_error("compileLuaChunk: cannot make a scratch folder");
        m_path = pattern;
    }
    ~ScratchDir()
    {
        // The error_code form reports failure without a filesystem exception, which must not leave
        // a destructor.
        std::error_code ec;
        std::filesystem::remove_all(m_path, ec);
    }
    const std::filesystem::path& path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

} // namespace

std::vector<std::uint8_t> compileLuaChunk(const std::string& source, bool strip)
{
    // Lives until the function returns or throws, so the files are removed only after the result
    // or message has been read.
    ScratchDir dir;
    const std::string in = (dir.path() / "chunk.lua").string();
    const std::string out = (dir.path() / "chunk.luac").string();
    const std::string err = (dir.path() / "luac.err").string();
    {
        // The enclosing block closes the stream, which flushes the source before luac opens it.
        std::ofstream file(in, std::ios::binary);
        file.write(source.data(), std::streamsize(source.size()));
        if (!file)
            throw std::runtime_error("compileLuaChunk: cannot write " + in);
    }

    // Run without a shell: the arguments are file names of our own.
    std::vector<std::string> args = {VW_LUAC};
    if (strip)
        args.push_back("-s");
    args.insert(args.end(), {"-o", out, in});
    // These pointers refer into the strings of args, so args must not change from here until the
    // spawn.
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Sends the child's standard error to a file, from which the exception text is taken.
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, VW_LUAC, &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawn returns the error number directly, hence strerror(spawned) and not errno.
    if (spawned != 0)
        throw std::runtime_error(std::string("compileLuaChunk: cannot run " VW_LUAC ": ") + std::strerror(spawned));
    int status = 0;
    // A signal can interrupt the wait before the child ends; retrying also keeps it from being
    // left unreaped.
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    // Death by a signal counts as failure too, and the message may then be empty.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        const std::vector<std::uint8_t> message = readAll(err);
        throw std::runtime_error("compileLuaChunk: " + std::string(message.begin(), message.end()));
    }
    return readAll(out);
}

namespace {

// Copies a native chunk, narrowing each size_t. Written apart from the
// engine's converter so that tests of one check the other.
class Narrower {
public:
    explicit Narrower(const std::vector<std::uint8_t>& in) : m_in(in) {}

    std::vector<std::uint8_t> run()
    {
        // The match is exact over all 18 bytes, because the fixed widths and byte order used below
        // hold only for this layout.
        static const std::uint8_t header[18] = {0x1b, 'L', 'u', 'a', 0x52, 0, 1, 4, 8, 4, 8, 0,
                                                0x19, 0x93, '\r', '\n', 0x1a, '\n'};
        if (m_in.size() < sizeof header || std::memcmp(m_in.data(), header, sizeof header) != 0)
            throw std::runtime_error("luaChunkTo32Bit: not a native Lua 5.2 chunk");
        take(sizeof header);
        // Patched after copying: the size_t width changes from 8 to 4, the one header byte that
        // differs.
        m_out[8] = 4;
        function();
        return m_out;
    }

private:
    void need(std::size_t n) const
    {
        // m_pos never passes the end, so the subtraction cannot wrap, whereas m_pos + n could for
        // a huge n.
        if (n > m_in.size() - m_pos)
            throw std::runtime_error("luaChunkTo32Bit: truncated chunk");
    }
    void take(std::size_t n)
    {
        need(n);
        m_out.insert(m_out.end(), m_in.begin() + std::ptrdiff_t(m_pos), m_in.begin() + std::ptrdiff_t(m_pos + n));
        m_pos += n;
    }
    // Returns the value and also copies its four bytes, so counts reach the output unchanged.
    std::uint32_t takeInt()
    {
        need(4);
        std::uint32_t v = 0;
        for (int i = 0; i < 4; ++i)
            v |= std::uint32_t(m_in[m_pos + i]) << (8 * i);
        take(4);
        return v;
    }
    // The length is skipped in the input and written anew, so each string makes the chunk 4 bytes
    // shorter. It includes the closing zero: "print" is stored with length 6.
    void takeString()
    {
        need(8);
        std::uint64_t n = 0;
        for (int i = 0; i < 8; ++i)
            n |= std::uint64_t(m_in[m_pos + i]) << (8 * i);
        if (n > 0xffffffffu)
            throw std::runtime_error("luaChunkTo32Bit: string too long for a 32-bit chunk");
        m_pos += 8;
        for (int i = 0; i < 4; ++i)
            m_out.push_back(std::uint8_t(n >> (8 * i)));
        take(std::size_t(n));
    }
    void function()
    {
        // Two line numbers of 4 bytes, then three single bytes: parameter count, vararg flag and
        // stack size.
        take(11);
        // takeInt() runs first, so the count goes out ahead of the 4-byte instructions. Widening
        // to size_t comes before the multiplication.
        take(std::size_t(takeInt()) * 4);
        for (std::uint32_t i = 0, n = takeInt(); i < n; ++i) {
            need(1);
            const std::uint8_t type = m_in[m_pos];
            take(1);
            // Booleans carry one byte, numbers eight, strings a length and text; nil (0) has
            // nothing after its type.
            if (type == 1)
                take(1);
            else if (type == 3)
                take(8);
            else if (type == 4)
                takeString();
            else if (type != 0)
                throw std::runtime_error("luaChunkTo32Bit: unknown constant type");
        }
        // Nested functions sit between the constants and the upvalues and have the same layout,
        // hence the recursion.
        for (std::uint32_t i = 0, n = takeInt(); i < n; ++i)
            function();
        take(std::size_t(takeInt()) * 2);
        // Debug data from here on. A stripped chunk still holds the empty source name and zero
        // counts, so the same reads apply.
        takeString();
        take(std::size_t(takeInt()) * 4);
        for (std::uint32_t i = 0, n = takeInt(); i < n; ++i) {
            takeString();
            take(8);
        }
        for (std::uint32_t i = 0, n = takeInt(); i < n; ++i)
            takeString();
    }

    const std::vector<std::uint8_t>& m_in;
    std::size_t m_pos = 0;
    std::vector<std::uint8_t> m_out;
};

} // namespace

std::vector<std::uint8_t> luaChunkTo32Bit(const std::vector<std::uint8_t>& native) { return Narrower(native).run(); }

} // namespace tools
