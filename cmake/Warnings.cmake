# Warnings on everywhere; our own code builds clean.
add_compile_options(-Wall -Wextra)

# glibc's <math.h> declares a function named jn, which would clash with the
# engine's namespace jn; this header takes <math.h> in first with that one
# function renamed, so it must come before anything else in every C++ file.
add_compile_options($<$<COMPILE_LANGUAGE:CXX>:-include${PROJECT_SOURCE_DIR}/source/Core/Memory/juniper/jnNamespace.h>)
