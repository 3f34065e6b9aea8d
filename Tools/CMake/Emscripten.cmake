# What the browser build needs on top of Options.cmake.

# The header-only libraries lie among the system's own headers, which must stay out of a cross build. So each is linked
# into a folder that holds nothing else.
set(headers ${PROJECT_BINARY_DIR}/include)
file(MAKE_DIRECTORY ${headers})
foreach(header fmt/core.h glm/glm.hpp nlohmann/json.hpp stb/stb_image.h utf8cpp/utf8.h)
    cmake_path(GET header PARENT_PATH library)
    find_path(TAVRIN_${library}_INCLUDE_DIR ${header} PATHS /usr/local/include /usr/include
        NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH REQUIRED)
    file(CREATE_LINK ${TAVRIN_${library}_INCLUDE_DIR}/${library} ${headers}/${library} SYMBOLIC)
endforeach()
include_directories(SYSTEM ${headers})

add_compile_definitions(FMT_HEADER_ONLY)
add_compile_options(-fexceptions -Wno-deprecated-experimental-coroutine)
add_link_options(-fexceptions)

# Debian keeps the modules of Emscripten's script optimiser where only its own Node.js looks.
set(CMAKE_CXX_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs)
