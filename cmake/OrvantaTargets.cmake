# The kinds of target that the folders declare. In LINKS, `platform` means our library orvanta_platform; a name with
# `::` in it is an outside library. Everything links JUCE and includes headers by their path from src/.

# Makes a target that only holds a precompiled header, for others to reuse.
function(orvanta_precompiled_header target)
    cmake_parse_arguments(PARSE_ARGV 1 ARG "" "" "HEADERS;LINKS")
    file(CONFIGURE OUTPUT "${PROJECT_BINARY_DIR}/Empty.cpp" CONTENT "")
    add_library(${target} OBJECT "${PROJECT_BINARY_DIR}/Empty.cpp")
    target_link_libraries(${target} PRIVATE orvanta_juce ${ARG_LINKS})
    target_precompile_headers(${target} PRIVATE
        <juce_audio_utils/juce_audio_utils.h> <juce_dsp/juce_dsp.h> <juce_cryptography/juce_cryptography.h>
        <bitset> <deque> <span> <unordered_set> <variant> ${ARG_HEADERS})
endfunction()

orvanta_precompiled_header(orvanta_pch)

function(_orvanta_configure target pch links)
    list(TRANSFORM links PREPEND orvanta_ REGEX "^[^:]+$")
    target_link_libraries(${target} PUBLIC orvanta_juce ${links})
    target_include_directories(${target} PUBLIC "${PROJECT_SOURCE_DIR}/src")
    target_compile_options(${target} PRIVATE ${ORVANTA_WARNINGS})
    target_precompile_headers(${target} REUSE_FROM ${pch})
endfunction()

# orvanta_library(<name> SOURCES ... LINKS ...) makes the static library orvanta_<name>.
function(orvanta_library name)
    cmake_parse_arguments(PARSE_ARGV 1 ARG "" "" "SOURCES;LINKS")
    add_library(orvanta_${name} STATIC ${ARG_SOURCES})
    _orvanta_configure(orvanta_${name} orvanta_pch "${ARG_LINKS}")
endfunction()

# orvanta_program(<target> SOURCES ... LINKS ...) makes a program: a build tool or a deliverable.
function(orvanta_program target)
    cmake_parse_arguments(PARSE_ARGV 1 ARG "" "" "SOURCES;LINKS")
    add_executable(${target} ${ARG_SOURCES})
    _orvanta_configure(${target} orvanta_pch "${ARG_LINKS}")
endfunction()

# orvanta_plugin(<target> SOURCES ... LINKS ... OPTIONS <arguments of juce_add_plugin>) makes <target>_<format> for
# each format.
function(orvanta_plugin target)
    cmake_parse_arguments(PARSE_ARGV 1 ARG "" "" "SOURCES;LINKS;OPTIONS")
    list(TRANSFORM ARG_LINKS PREPEND orvanta_ REGEX "^[^:]+$")
    juce_add_plugin(${target} ${ARG_OPTIONS})
    target_sources(${target} PRIVATE ${ARG_SOURCES})
    set_source_files_properties(${ARG_SOURCES} PROPERTIES COMPILE_OPTIONS "${ORVANTA_WARNINGS}")
    target_link_libraries(${target} PUBLIC orvanta_juce juce_vst2_sdk ${ARG_LINKS})

    get_target_property(wrappers ${target} JUCE_ACTIVE_PLUGIN_TARGETS)
    foreach(wrapper IN LISTS wrappers)
        target_compile_options(${wrapper} PRIVATE $<$<CXX_COMPILER_ID:Clang,GNU>:-w -fno-sanitize=undefined>)
        if(ORVANTA_SANITIZERS)
            # The sanitizer's run-time library lives in the program that loads the plug-in.
            target_link_options(${wrapper} PRIVATE LINKER:-z,undefs)
        endif()
    endforeach()
endfunction()

# orvanta_resources(<Group> FILES ...) compiles files in, which may be the outputs of a custom command in the same
# folder. Link `resources_<Group>` and include <GroupResources.h>; notes.json is then
# Orvanta::Resources::<Group>::notes_json, of notes_jsonSize bytes.
function(orvanta_resources group)
    cmake_parse_arguments(PARSE_ARGV 1 ARG "" "" "FILES")
    set(folder "${CMAKE_CURRENT_BINARY_DIR}/${group}Resources")
    set(inputs "")
    set(outputs "${folder}/${group}Resources.h")
    foreach(file IN LISTS ARG_FILES)
        cmake_path(ABSOLUTE_PATH file)
        list(APPEND inputs "${file}")
        list(LENGTH inputs number)
        list(APPEND outputs "${folder}/BinaryData${number}.cpp")
    endforeach()

    list(JOIN inputs "\n" input_list)
    file(CONFIGURE OUTPUT "${folder}/inputs.txt" CONTENT "@input_list@\n" @ONLY)
    add_custom_command(OUTPUT ${outputs}
        COMMAND juce::juceaide binarydata Orvanta::Resources::${group} ${group}Resources.h "${folder}"
                "${folder}/inputs.txt"
        DEPENDS ${inputs} "${folder}/inputs.txt"
        COMMENT "Compiling in the ${group} resources"
        VERBATIM)

    add_library(orvanta_resources_${group} STATIC ${outputs})
    target_include_directories(orvanta_resources_${group} INTERFACE "${folder}")
endfunction()

# Builds the test programs of the folders whose code runs threads of its own, or is written to from several threads at
# once (the parameters), and what they need. Their tests carry the label `threads`; CI runs them with ThreadSanitizer
# too.
add_custom_target(threaded_tests)

# orvanta_test(<name> SOURCES ... LINKS ...) makes the program <name>_tests. Its tests carry the name of the folder as
# their label.
function(orvanta_test name)
    cmake_parse_arguments(PARSE_ARGV 1 ARG "" "" "SOURCES;LINKS")
    add_executable(${name}_tests ${ARG_SOURCES})
    _orvanta_configure(${name}_tests orvanta_test_pch "test_support;${ARG_LINKS}")
    cmake_path(GET CMAKE_CURRENT_SOURCE_DIR FILENAME label)
    file(RELATIVE_PATH folder "${PROJECT_SOURCE_DIR}" "${CMAKE_CURRENT_SOURCE_DIR}")
    set(properties LABELS ${label} TIMEOUT 300)

    # Windows of views and programs take the keyboard focus, and a menu closes when another program's window comes to
    # the front, so each test that shows them, the test driver's own among them, gets a display of its own: one of
    # those that scripts/test starts and lists for CTest to hand out (see BareDisplay.h).
    if(folder MATCHES "^tests/(ui|apps|support|monkey|pluginmanager)(/|$)")
        list(APPEND properties RESOURCE_GROUPS displays:1 ENVIRONMENT ORVANTA_WINDOW_TEST=1)
    endif()

    gtest_discover_tests(${name}_tests DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES
        PROPERTIES ${properties})

    # The properties above cannot give a test two labels, so a file that CTest reads once it has listed the tests adds
    # the second.
    if(folder MATCHES "^tests/(analysis|apps|core/parameters|playback|plugin|pluginmanager|sync)(/|$)")
        add_dependencies(threaded_tests ${name}_tests)
        set(labels_file "${CMAKE_CURRENT_BINARY_DIR}/${name}_tests_labels.cmake")
        file(CONFIGURE OUTPUT "${labels_file}" CONTENT [[
if(DEFINED @name@_tests_TESTS)
    set_tests_properties(${@name@_tests_TESTS} PROPERTIES LABELS "@label@;threads")
endif()
]] @ONLY)
        set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${labels_file}")
    endif()
endfunction()

# orvanta_benchmark(<name> SOURCES ... LINKS ...) makes the program <name>_benchmarks, which scripts/bench runs.
function(orvanta_benchmark name)
    cmake_parse_arguments(PARSE_ARGV 1 ARG "" "" "SOURCES;LINKS")
    orvanta_program(${name}_benchmarks SOURCES ${ARG_SOURCES} LINKS benchmark_support ${ARG_LINKS})
    set_target_properties(${name}_benchmarks PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${PROJECT_BINARY_DIR}/benchmarks/bin")
    add_dependencies(all_benchmarks ${name}_benchmarks)
endfunction()
