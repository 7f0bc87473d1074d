// vwdata: prints what the engine's own readers make of a data file, writes
// decoded bytes, and runs the data-building commands.
#include "vwdata/Command.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <string>

namespace vwdata {
namespace {

// Held inside the function because registrars in other source files run before main in no fixed
// order: whichever call comes first builds the list. commandList works the same way.
std::vector<Format>& formatList()
{
    static std::vector<Format> list;
    return list;
}

std::map<std::string, int (*)(int, char**)>& commandList()
{
    static std::map<std::string, int (*)(int, char**)> list;
    return list;
}

// Returns the first format that accepts the file, or null. The pointer leads into the list, so it
// holds only as long as nothing registers afterwards.
const Format* probe(const std::string& path, const Bytes& data)
{
    for (const Format& f : formatList())
        if (f.probe(path, data))
            return &f;
    return nullptr;
}

int usage()
{
    std::fprintf(stderr, "usage: vwdata info FILE\n       vwdata decode FILE OUT\n");
    for (const auto& c : commandList())
        std::fprintf(stderr, "       vwdata %s ...\n", c.first.c_str());
    return 2;
}

} // namespace

FormatRegistrar::FormatRegistrar(const Format& f) { formatList().push_back(f); }
// A second registration under the same name replaces the first.
CommandRegistrar::CommandRegistrar(const char* name, int (*run)(int, char**)) { commandList()[name] = run; }
const std::vector<Format>& formats() { return formatList(); }

bool readFile(const std::string& path, Bytes& out)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

// Replaces an existing file. A failed open is caught by the final test too, since a failed stream
// ignores the write.
bool writeFile(const std::string& path, const void* data, size_t size)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
    return static_cast<bool>(out);
}

} // namespace vwdata

int main(int argc, char** argv)
{
    using namespace vwdata;
    if (argc < 2)
        return usage();
    std::string cmd = argv[1];
    // With a wrong number of arguments, info and decode fall past this block to the command
    // lookup, and from there to usage unless a command has that name.
    if ((cmd == "info" && argc == 3) || (cmd == "decode" && argc == 4)) {
        Bytes data;
        if (!readFile(argv[2], data)) {
            std::fprintf(stderr, "vwdata: cannot read %s\n", argv[2]);
            return 1;
        }
        const Format* f = probe(argv[2], data);
        if (!f) {
            std::fprintf(stderr, "vwdata: %s: unknown format\n", argv[2]);
            return 1;
        }
        if (cmd == "info")
            return f->info(argv[2], data);
        // Formats registered with a null decode, such as the data table, can only be printed.
        if (!f->decode) {
            std::fprintf(stderr, "vwdata: %s: nothing to decode in a %s\n", argv[2], f->name);
            return 1;
        }
        return f->decode(argv[2], data, argv[3]);
    }
    auto it = commandList().find(cmd);
    // The command sees only what follows its name: "vwdata NAME a b" passes 2 and an array
    // starting at a.
    if (it != commandList().end())
        return it->second(argc - 2, argv + 2);
    return usage();
}
