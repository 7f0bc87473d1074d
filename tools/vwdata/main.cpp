// vwdata: prints what the engine's own readers make of a data file, writes
// decoded bytes, and builds the sample game data.
#include <cstdio>
#include <cstring>

int main(int argc, char** argv)
{
    if (argc < 2 || std::strcmp(argv[1], "--help") == 0) {
        std::fprintf(stderr, "usage: vwdata info FILE | decode FILE OUT | build-sample SRC OUT\n");
        return argc < 2 ? 2 : 0;
    }
    std::fprintf(stderr, "vwdata: unknown command %s\n", argv[1]);
    return 2;
}
