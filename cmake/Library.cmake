# Every folder is one static library; its sources are found by globbing so that
# adding a file never means editing a list. Include roots are source/ and game/,
# so headers are named by their folder: "Core/Thread/CMutex.h".
function(vw_library name)
    cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
    file(GLOB_RECURSE srcs CONFIGURE_DEPENDS
        ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.c)
    if(NOT srcs)
        set(srcs ${PROJECT_SOURCE_DIR}/cmake/empty.cpp)
    endif()
    add_library(${name} STATIC ${srcs})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/source ${PROJECT_SOURCE_DIR}/game)
    target_link_libraries(${name} PUBLIC ${ARG_DEPS})
    if(VW_COVERAGE_FLAGS)
        target_compile_options(${name} PRIVATE ${VW_COVERAGE_FLAGS})
        target_link_options(${name} INTERFACE ${VW_COVERAGE_FLAGS})
    endif()
endfunction()
