if(VW_SANITIZE)
    set(VW_SANITIZE_FLAGS -fsanitize=${VW_SANITIZE} -fno-omit-frame-pointer)
    if(VW_SANITIZE MATCHES "undefined")
        list(APPEND VW_SANITIZE_FLAGS -fno-sanitize-recover=undefined)
    endif()
    add_compile_options(${VW_SANITIZE_FLAGS})
    add_link_options(${VW_SANITIZE_FLAGS})
    add_compile_definitions(VW_SANITIZED=1)
endif()

# The fuzz tree instruments every engine library for coverage, so the fuzzers
# see the parsers they drive, not only their own harness. Only the libraries
# (vw_library) take these flags: the build tools stay plain, and whatever links
# an instrumented library also links the coverage runtime, which a tree
# without sanitizers would otherwise lack.
set(VW_COVERAGE_FLAGS "")
if(VW_BUILD_FUZZ AND CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    set(VW_COVERAGE_FLAGS -fsanitize=fuzzer-no-link)
endif()
