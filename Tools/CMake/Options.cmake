# Compiler settings and the small helpers shared by every target.
set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bin)

# The programs look for their resources at this place relative to themselves.
set(TAVRIN_RESOURCE_DIR ${PROJECT_BINARY_DIR}/share/tavrin-arena CACHE PATH "The folder of the built resources")

include_directories(${PROJECT_SOURCE_DIR})

# Designated initialisers leave fields at their defaults on purpose, hence the warning switched off.
add_compile_options(-Wall -Wextra -Wpedantic -Wno-missing-field-initializers -Werror)

# When it optimises, GCC 12 sees an overlap in assigning a short literal to a string (its bug 105329).
if(CMAKE_CXX_COMPILER_ID STREQUAL GNU AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    add_compile_options(-Wno-restrict)
endif()

if(TAVRIN_SANITIZE)
    set(sanitizers -fsanitize=address,undefined,float-cast-overflow -fno-sanitize-recover=all)
    set(CMAKE_CXX_FLAGS_DEBUG "-Og -g1")
    add_compile_options(${sanitizers} -fno-omit-frame-pointer -D_GLIBCXX_ASSERTIONS)
    add_link_options(${sanitizers})
endif()

# Every library is instrumented for the coverage-guided fuzzer, which only clang has; its targets link it themselves.
option(TAVRIN_FUZZ "Build the fuzz targets for a coverage-guided fuzzer" OFF)
# Clang 14 cannot place its check of called functions' types beside the fuzzer's counters in some files, so that one
# check is left out there.
if(TAVRIN_FUZZ)
    add_compile_options(-fsanitize=fuzzer-no-link -fno-sanitize=function)
endif()

# Optional. Paths are taken from the checkout's root, so that several checkouts share one cache.
find_program(TAVRIN_CCACHE ccache)
if(TAVRIN_CCACHE AND NOT EMSCRIPTEN)
    set(CMAKE_CXX_COMPILER_LAUNCHER env CCACHE_BASEDIR=${PROJECT_SOURCE_DIR} CCACHE_NOHASHDIR=1 ${TAVRIN_CCACHE})
endif()

# Sets `variable` to every source file below the given folders.
function(tavrin_sources variable)
    list(TRANSFORM ARGN APPEND /*.cpp)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${ARGN})
    set(${variable} ${found} PARENT_SCOPE)
endfunction()
