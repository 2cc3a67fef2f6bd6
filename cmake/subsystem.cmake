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

    file(GLOB fakes CONFIGURE_DEPENDS ${dir}/fake/*.cpp)
    if(fakes)
        add_library(vorbel_${name}_fake STATIC ${fakes})
        target_link_libraries(vorbel_${name}_fake PUBLIC vorbel_${name})
    else()
        add_library(vorbel_${name}_fake INTERFACE)
        target_link_libraries(vorbel_${name}_fake INTERFACE vorbel_${name})
    endif()
endfunction()
