# The shader-blob generator and vw_shader_blobs(TARGET <target> NAME <base>
# SOURCES <glsl>...): turns GLSL sources into constant byte arrays at build
# time, adds them to the target and puts <base>.h on its include path.
if(NOT TARGET vw_shaderblob)
    add_executable(vw_shaderblob
        ${PROJECT_SOURCE_DIR}/tools/shaderblob/main.cpp
        ${PROJECT_SOURCE_DIR}/tools/shaderblob/GlslTables.cpp
        ${PROJECT_SOURCE_DIR}/source/Host/d3d10/ShaderBlob.cpp)
    target_include_directories(vw_shaderblob PRIVATE ${PROJECT_SOURCE_DIR}/tools ${PROJECT_SOURCE_DIR}/source)
endif()

function(vw_shader_blobs)
    cmake_parse_arguments(ARG "" "TARGET;NAME" "SOURCES" ${ARGN})
    set(dir ${CMAKE_CURRENT_BINARY_DIR}/shaderblobs)
    file(MAKE_DIRECTORY ${dir})
    # The leak checker has nothing to say about a generator that runs for a moment.
    add_custom_command(
        OUTPUT ${dir}/${ARG_NAME}.cpp ${dir}/${ARG_NAME}.h
        COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0
                $<TARGET_FILE:vw_shaderblob> ${dir}/${ARG_NAME} ${ARG_SOURCES}
        DEPENDS vw_shaderblob ${ARG_SOURCES}
        COMMENT "Shader blobs ${ARG_NAME}"
        VERBATIM)
    target_sources(${ARG_TARGET} PRIVATE ${dir}/${ARG_NAME}.cpp)
    target_include_directories(${ARG_TARGET} PUBLIC ${dir})
endfunction()
