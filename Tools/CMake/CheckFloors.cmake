# Fails when a file includes one from a higher floor, or game code includes a platform's header. The build runs it.
cmake_minimum_required(VERSION 3.25)

# From the ground up. A file belongs to the longest of these that its path begins with.
set(floors
    Engine/Foundation Engine/Platform Engine/Scene Engine/Physics Engine/Graphics Engine/Ui Engine/App
    Scripts/Combat/Interfaces Scripts/Data Scripts/Core/Board Scripts/Core/Presentation Scripts/Combat Scripts/Units
    Scripts/Core/Match Scripts/Units/Troops Scripts/Units/Towers Scripts/Core/Services Scripts/AI
    Scripts/UI Scripts/UI/Battle Scripts/UI/Menus Scripts/Bootstrap
    Hosts/Shared Hosts)

function(floor_of path result)
    set(found -1)
    while(found EQUAL -1 AND path MATCHES "/")
        cmake_path(GET path PARENT_PATH path)
        list(FIND floors ${path} found)
    endwhile()
    set(${result} ${found} PARENT_SCOPE)
endfunction()

cmake_path(SET root NORMALIZE ${CMAKE_CURRENT_LIST_DIR}/../..)
file(GLOB_RECURSE files RELATIVE ${root} ${root}Engine/*.h ${root}Engine/*.cpp ${root}Scripts/*.h ${root}Scripts/*.cpp
     ${root}Hosts/*.h ${root}Hosts/*.cpp)
foreach(file IN LISTS files)
    floor_of(${file} own)
    file(STRINGS ${root}${file} includes REGEX "^#include ")
    foreach(line IN LISTS includes)
        if(line MATCHES "\"((Engine|Scripts|Hosts|Server)/.*)\"")
            set(included ${CMAKE_MATCH_1})
            floor_of(${included} other)
            if(other GREATER own OR other EQUAL -1)
                message(SEND_ERROR "${file} includes ${included}, which is not on its floor or below it")
            endif()
        elseif(NOT file MATCHES "^Hosts/" AND line MATCHES "<(SDL|GL|AL/|curl/|emscripten|unistd|sys/)")
            message(SEND_ERROR "${file} includes a platform's header, which only a host may: ${line}")
        endif()
    endforeach()
endforeach()
