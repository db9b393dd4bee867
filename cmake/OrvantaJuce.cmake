# JUCE, compiled once into the static library orvanta_juce instead of once for every target that links a module.

find_package(JUCE CONFIG REQUIRED)

# Offers the free VST2 headers under the names JUCE includes. Two of their records are smaller than JUCE and plug-ins
# take them to be, which would corrupt memory whenever a VST2 plug-in is loaded: a speaker arrangement holds eight
# speakers, and a pin's properties end in spare bytes.
function(orvanta_prepare_free_vst2_headers folder)
    find_path(FST_INCLUDE_DIR fst.h PATH_SUFFIXES pluginterfaces/fst REQUIRED)
    foreach(header aeffect.h aeffectx.h fst.h)
        file(READ "${FST_INCLUDE_DIR}/${header}" text)
        string(REPLACE "speakers[];" "speakers[8];" text "${text}")
        string(REPLACE "shortLabel[8];" "shortLabel[8]; char spare[48];" text "${text}")
        file(CONFIGURE OUTPUT "${folder}/pluginterfaces/vst2.x/${header}" CONTENT "@text@" @ONLY)
    endforeach()
endfunction()

if(NOT ORVANTA_VST2_SDK)
    set(ORVANTA_VST2_SDK "${PROJECT_BINARY_DIR}/vst2")
    orvanta_prepare_free_vst2_headers("${ORVANTA_VST2_SDK}")
endif()
juce_set_vst2_sdk_path("${ORVANTA_VST2_SDK}")

if(ORVANTA_AAX_SDK)
    juce_set_aax_sdk_path("${ORVANTA_AAX_SDK}")
endif()

add_library(orvanta_juce STATIC)

foreach(module core events data_structures cryptography graphics gui_basics gui_extra
               audio_basics audio_devices audio_formats audio_processors audio_utils dsp)
    get_target_property(module_sources juce_${module} INTERFACE_SOURCES)
    set_target_properties(juce_${module} PROPERTIES INTERFACE_SOURCES "" SYSTEM TRUE)
    target_sources(orvanta_juce PRIVATE ${module_sources})
    if(module STREQUAL "audio_devices")
        # The standalone program's name among the clients of a JACK server, where JUCE's own would be "JUCEJack".
        set_source_files_properties(${module_sources} PROPERTIES COMPILE_DEFINITIONS [[JUCE_JACK_CLIENT_NAME="Orvanta 3"]])
    endif()
    target_link_libraries(orvanta_juce PUBLIC juce_${module})
endforeach()

target_link_libraries(orvanta_juce PRIVATE juce_vst2_sdk)
target_compile_definitions(orvanta_juce PUBLIC
    JUCE_DISPLAY_SPLASH_SCREEN=0
    JUCE_JACK=1
    JUCE_MODAL_LOOPS_PERMITTED=1 # for the tests, which pump the message loop; the product never runs a modal loop
    JUCE_PLUGINHOST_VST=1
    JUCE_PLUGINHOST_VST3=1
    JUCE_USE_CURL=0
    JUCE_USE_MP3AUDIOFORMAT=1
    JUCE_VST3_CAN_REPLACE_VST2=0
    JUCE_WEB_BROWSER=0)

if(CMAKE_SYSTEM_NAME STREQUAL "Linux")
    # Debian's JUCE leaves out the bundled copies of these libraries.
    find_package(PkgConfig REQUIRED)
    pkg_check_modules(codecs REQUIRED IMPORTED_TARGET libpng libjpeg flac vorbis vorbisfile vorbisenc ogg zlib)
    target_link_libraries(orvanta_juce PRIVATE PkgConfig::codecs)
    target_compile_options(orvanta_juce PRIVATE -w -fno-sanitize=undefined)

    if(ORVANTA_SANITIZERS)
        # JUCE loads and unloads these at run time, after which their global tables would be reported as leaks.
        target_link_libraries(orvanta_juce PRIVATE X11 Xcursor Xext Xinerama Xrandr Xrender)
    endif()
endif()

if(CCACHE_PROGRAM)
    # Relative paths let all checkouts share one compiled JUCE. Our own code cannot do the same, because a precompiled
    # header remembers where it was made.
    set_target_properties(orvanta_juce PROPERTIES CXX_COMPILER_LAUNCHER
        "${CMAKE_COMMAND};-E;env;CCACHE_BASEDIR=${PROJECT_BINARY_DIR};CCACHE_NOHASHDIR=1;${CCACHE_PROGRAM}")
endif()
