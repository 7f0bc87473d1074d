#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

// Every test runs headless: offscreen video on a small software rasteriser,
// silent audio, and the build's own lock and work folders. Set here rather
// than by the test runner so a test binary started by hand behaves the same.
namespace {
void setDefault(const char* name, const std::string& value) { setenv(name, value.c_str(), 0); }
} // namespace

// The sanitizers read these before main runs. AddressSanitizer keeps no record
// of the thread-local blocks that libraries loaded at run time (the GL driver
// and its compiler) are given: with such records the leak check at exit scans
// them, one can name a range near address zero, and the check itself faults
// there ("Tracer caught signal 11") after every test passed, in some processes
// and not others depending on how their first stack is laid out.
#define VW_ASAN_OPTIONS "detect_leaks=1:abort_on_error=0:intercept_tls_get_addr=0"
extern "C" const char* __asan_default_options() { return VW_ASAN_OPTIONS; }
extern "C" const char* __lsan_default_options() { return "suppressions=" VW_LSAN_SUPP ":print_suppressions=0"; }
extern "C" const char* __ubsan_default_options() { return "print_stacktrace=1:halt_on_error=1"; }
extern "C" const char* __tsan_default_options()
{
    return "halt_on_error=1:second_deadlock_stack=1:suppressions=" VW_TSAN_SUPP;
}

int main(int argc, char** argv)
{
    setDefault("SDL_VIDEODRIVER", "offscreen");
    setDefault("SDL_AUDIODRIVER", "dummy");
    setDefault("LP_NUM_THREADS", "2");
    setDefault("VW_LOCK_DIR", VW_BUILD_DIR_PATH "/testlocks");
    setDefault("VW_TEST_SOURCE_DIR", VW_SOURCE_DIR_PATH);
    setDefault("VW_BUILD_DIR", VW_BUILD_DIR_PATH);
    // Child processes (the game binary, tools) inherit the leak suppressions
    // and the same AddressSanitizer settings.
    setDefault("ASAN_OPTIONS", VW_ASAN_OPTIONS);
    setDefault("LSAN_OPTIONS", "suppressions=" VW_LSAN_SUPP ":print_suppressions=0");
    setDefault("TSAN_OPTIONS", "halt_on_error=1:suppressions=" VW_TSAN_SUPP);

    // The engine runs several threads; forking a running process for a death
    // test is only safe in the re-executing style.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
