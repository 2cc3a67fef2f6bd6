# vorbel_subsystem(<name> [DEPENDS <subsystem>...] [POSIX_LIBS <lib>...] [WIN32_LIBS <lib>...])
# Builds the library vorbel_<name> from <name>/*.cpp plus <name>/win32/*.cpp
# on Windows or <name>/posix/*.cpp elsewhere, and vorbel_<name>_fake from
# <name>/fake/*.cpp. A folder without sources yields an interface library, so
# subsystems can be added before they have code.
#
# Headers are included as "<subsystem>/<file>.h". Each subsystem has an
# include root of its own in the build tree that holds only a link to its
# folder, and a library's include path lists its own root and the roots of
# what it depends on (directly or through another dependency). An include of
# a subsystem that is not declared in DEPENDS therefore fails to compile.
#
# A subsystem's user-visible texts and control names are written in UTF-8 in
# <name>/texts.txt; cmake/cp936_texts.py turns them into the code page 936
# header "<name>/texts.h" in the build tree whenever the file changes.
function(vorbel_subsystem name)
    cmake_parse_arguments(ARG "" "" "DEPENDS;POSIX_LIBS;WIN32_LIBS" ${ARGN})
    set(dir ${PROJECT_SOURCE_DIR}/${name})
    file(GLOB portable CONFIGURE_DEPENDS ${dir}/*.cpp)
    if(WIN32)
        file(GLOB platform CONFIGURE_DEPENDS ${dir}/win32/*.cpp)
    else()
        file(GLOB platform CONFIGURE_DEPENDS ${dir}/posix/*.cpp)
    endif()
    set(sources ${portable} ${platform})
    set(root ${PROJECT_BINARY_DIR}/include_roots/${name})
    file(MAKE_DIRECTORY ${root})
    file(CREATE_LINK ${dir} ${root}/${name} SYMBOLIC)
    set(deps)
    foreach(dep IN LISTS ARG_DEPENDS)
        list(APPEND deps vorbel_${dep})
    endforeach()
    if(WIN32)
        list(APPEND deps ${ARG_WIN32_LIBS})
    else()
        list(APPEND deps ${ARG_POSIX_LIBS})
    endif()
    if(sources)
        add_library(vorbel_${name} STATIC ${sources})
        target_include_directories(vorbel_${name} PUBLIC ${root})
        target_link_libraries(vorbel_${name} PUBLIC ${deps} Threads::Threads)
    else()
        add_library(vorbel_${name} INTERFACE)
        target_include_directories(vorbel_${name} INTERFACE ${root})
        target_link_libraries(vorbel_${name} INTERFACE ${deps} Threads::Threads)
    endif()

    if(EXISTS ${dir}/texts.txt)
        vorbel_texts(${name})
    endif()

    file(GLOB fakes CONFIGURE_DEPENDS ${dir}/fake/*.cpp)
    if(fakes)
        add_library(vorbel_${name}_fake STATIC ${fakes})
        target_link_libraries(vorbel_${name}_fake PUBLIC vorbel_${name})
    else()
        add_library(vorbel_${name}_fake INTERFACE)
        target_link_libraries(vorbel_${name}_fake INTERFACE vorbel_${name})
    endif()
endfunction()

# Generates build/generated/<name>/<name>/texts.h from <name>/texts.txt and
# adds it to the include path of vorbel_<name>. It runs while CMake
# configures, and the build reconfigures whenever texts.txt or the generator
# changes, so the header exists before anything that includes it compiles.
function(vorbel_texts name)
    set(source ${PROJECT_SOURCE_DIR}/${name}/texts.txt)
    set(generator ${PROJECT_SOURCE_DIR}/cmake/cp936_texts.py)
    set(root ${PROJECT_BINARY_DIR}/generated/${name})
    file(MAKE_DIRECTORY ${root}/${name})
    execute_process(COMMAND ${Python3_EXECUTABLE} ${generator} ${source} ${root}/${name}/texts.h ${name}
                    RESULT_VARIABLE result ERROR_VARIABLE error)
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "${name}/texts.txt: ${error}")
    endif()
    set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${source} ${generator})
    get_target_property(type vorbel_${name} TYPE)
    if(type STREQUAL "INTERFACE_LIBRARY")
        target_include_directories(vorbel_${name} INTERFACE ${root})
    else()
        target_include_directories(vorbel_${name} PUBLIC ${root})
    endif()
endfunction()
