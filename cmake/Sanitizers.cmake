if(VW_SANITIZE)
    set(VW_SANITIZE_FLAGS -fsanitize=${VW_SANITIZE} -fno-omit-frame-pointer)
    if(VW_SANITIZE MATCHES "undefined")
        list(APPEND VW_SANITIZE_FLAGS -fno-sanitize-recover=undefined)
    endif()
    add_compile_options(${VW_SANITIZE_FLAGS})
    add_link_options(${VW_SANITIZE_FLAGS})
    add_compile_definitions(VW_SANITIZED=1)
endif()

# The fuzz tree instruments every library for coverage, so the fuzzers see
# the parsers they drive, not only their own harness.
if(VW_BUILD_FUZZ AND CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    add_compile_options(-fsanitize=fuzzer-no-link)
endif()
