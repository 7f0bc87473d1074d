#pragma once
// A private working folder for targets whose readers take files by fixed
// names relative to the current directory: each input runs inside it, and
// the fuzzer's own folder is restored afterwards (its corpus and crash files
// may be named relative to it). The folder is removed when the run ends.

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace vwfuzz {

class FuzzFolder {
public:
    // Once, from LLVMFuzzerInitialize, with its arguments.
    static void create(int* argc, char*** argv)
    {
        home() = open(".", O_RDONLY | O_DIRECTORY);
        if (home() < 0 || !mkdtemp(path()))
            std::abort();
        keepCrashFilesHome(argc, argv);
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(path(), ignored);
        });
    }

    // Enters the folder for the length of one input.
    FuzzFolder()
    {
        if (chdir(path()) != 0)
            std::abort();
    }
    ~FuzzFolder()
    {
        if (fchdir(home()) != 0)
            std::abort();
    }
    FuzzFolder(const FuzzFolder&) = delete;
    FuzzFolder& operator=(const FuzzFolder&) = delete;

    // Writes `name` (folders made as needed), relative to the current directory.
    static void write(const std::string& name, const void* data, size_t size)
    {
        const std::filesystem::path file(name);
        if (file.has_parent_path())
            std::filesystem::create_directories(file.parent_path());
        std::FILE* f = std::fopen(name.c_str(), "wb");
        if (!f || (size && std::fwrite(data, 1, size, f) != size))
            std::abort();
        std::fclose(f);
    }

private:
    // The fuzzer writes a crash file relative to the current directory, which
    // is this folder while an input runs: unless the run names a place for
    // them, crash files go to the folder the fuzzer was started in.
    static void keepCrashFilesHome(int* argc, char*** argv)
    {
        for (int i = 1; i < *argc; ++i)
            if (std::strncmp((*argv)[i], "-artifact_prefix=", 17) == 0)
                return;
        std::error_code error;
        static std::string prefix = "-artifact_prefix=" + std::filesystem::current_path(error).string() + "/";
        static std::vector<char*> args(*argv, *argv + *argc);
        args.insert(args.begin() + 1, prefix.data());
        args.push_back(nullptr);
        *argv = args.data();
        *argc += 1;
    }

    // In memory where the machine offers it: saves and settings are flushed to
    // the disk on every write, which would otherwise set the pace of a run.
    static char* path()
    {
        static char inMemory[] = "/dev/shm/vw-fuzz-XXXXXX";
        static char onDisk[] = "/tmp/vw-fuzz-XXXXXX";
        static char* const chosen = access("/dev/shm", W_OK) == 0 ? inMemory : onDisk;
        return chosen;
    }
    static int& home()
    {
        static int fd = -1;
        return fd;
    }
};

} // namespace vwfuzz
