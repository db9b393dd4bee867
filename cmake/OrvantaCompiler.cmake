# Settings that all code is compiled with, JUCE included.

set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_CXX_VISIBILITY_PRESET hidden)
set(CMAKE_VISIBILITY_INLINES_HIDDEN ON)

if(MSVC)
    add_compile_options(/fp:precise /utf-8)
    set(ORVANTA_WARNINGS /W4 /WX)
else()
    # -fPIC is spelt out because CMake would give programs -fPIE, and they could not share the precompiled header.
    # Fused multiply-adds are off because several transforms have exact results.
    add_compile_options(-fPIC -pthread -ffp-contract=off)
    set(ORVANTA_WARNINGS -Wall -Wextra -Wpedantic -Wshadow -Woverloaded-virtual -Wnon-virtual-dtor
        -Wimplicit-fallthrough -Wno-missing-field-initializers -Werror)
endif()

if(CMAKE_SYSTEM_NAME STREQUAL "Linux")
    add_compile_options(-ffunction-sections -fdata-sections)
    add_link_options(LINKER:--gc-sections)
endif()

if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    # Without its time stamp a precompiled header is the same from build to build, which ccache needs.
    add_compile_options("SHELL:-Xclang -fno-pch-timestamp")
endif()

if(ORVANTA_SANITIZERS)
    # The vptr and function checks compare type addresses, which differ between a host and the plug-ins it loads.
    set(sanitizer_flags -fsanitize=${ORVANTA_SANITIZERS} -fno-sanitize=vptr,function -fno-sanitize-recover=all)
    add_compile_options(${sanitizer_flags} -fno-omit-frame-pointer)
    add_compile_definitions(_GLIBCXX_ASSERTIONS)
    add_link_options(${sanitizer_flags})
    # Each test program of these builds holds the whole program and its line tables, a hundred megabytes or more,
    # and there are some ninety of them; compressing the line tables and packing the relocations takes a third off
    # each. These builds run only here, whose C library reads packed relocations.
    add_link_options(LINKER:--compress-debug-sections=zlib LINKER:-z,pack-relative-relocs)
endif()

find_program(CCACHE_PROGRAM ccache)
if(CCACHE_PROGRAM)
    set(CMAKE_CXX_COMPILER_LAUNCHER
        ${CMAKE_COMMAND} -E env CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
        ${CCACHE_PROGRAM})
endif()
