# The product: one static library (JUCE's plug-in shared-code target) holding every line of
# product code and the JUCE modules, compiled once. The format wrappers, tests, benchmarks and
# tools all link it.

set(HALVESSA_FORMATS VST3 LV2 Standalone)

juce_add_plugin(Halvessa
    COMPANY_NAME "Corvath"
    COMPANY_WEBSITE "https://corvath.audio"
    PRODUCT_NAME "Halvessa"
    DESCRIPTION "Halvessa"
    VERSION 2.1.0
    PLUGIN_MANUFACTURER_CODE Corv
    PLUGIN_CODE Wrbn
    BUNDLE_ID "audio.corvath.halvessa"
    IS_SYNTH FALSE
    NEEDS_MIDI_INPUT FALSE
    NEEDS_MIDI_OUTPUT FALSE
    IS_MIDI_EFFECT FALSE
    EDITOR_WANTS_KEYBOARD_FOCUS TRUE
    VST3_CATEGORIES Fx Dynamics
    LV2URI "https://corvath.audio/plugins/halvessa"
    COPY_PLUGIN_AFTER_BUILD FALSE
    FORMATS ${HALVESSA_FORMATS})

include(${CMAKE_SOURCE_DIR}/cmake/JucePatches.cmake)
# After JUCE's own LV2 step (added by juce_add_plugin above, so it runs first).
if(TARGET Halvessa_LV2)
    add_custom_command(TARGET Halvessa_LV2 POST_BUILD
        COMMAND ${CMAKE_COMMAND} "-DTTL=$<TARGET_FILE_DIR:Halvessa_LV2>/dsp.ttl" -P ${CMAKE_SOURCE_DIR}/cmake/Lv2DescriptionFix.cmake
        VERBATIM)
endif()

file(GLOB_RECURSE HALVESSA_SOURCES CONFIGURE_DEPENDS
    ${CMAKE_SOURCE_DIR}/core/*.cpp
    ${CMAKE_SOURCE_DIR}/dsp/*.cpp
    ${CMAKE_SOURCE_DIR}/editor/*.cpp
    ${CMAKE_SOURCE_DIR}/bank/*.cpp
    ${CMAKE_SOURCE_DIR}/platform/*.cpp
    ${CMAKE_SOURCE_DIR}/standalone/*.cpp)
# The standalone app's application class and window build into the Standalone target alone:
# they take JUCE's standalone wrapper in place of its own application class.
set(HALVESSA_STANDALONE_APP_SOURCES ${HALVESSA_SOURCES})
list(FILTER HALVESSA_STANDALONE_APP_SOURCES INCLUDE REGEX "/standalone/app/")
list(FILTER HALVESSA_SOURCES EXCLUDE REGEX "/standalone/app/")
if(TARGET Halvessa_Standalone)
    target_sources(Halvessa_Standalone PRIVATE ${HALVESSA_STANDALONE_APP_SOURCES})
    target_compile_definitions(Halvessa_Standalone PRIVATE JUCE_USE_CUSTOM_PLUGIN_STANDALONE_APP=1)
endif()
target_sources(Halvessa PRIVATE ${HALVESSA_SOURCES})
# The calls into libmvec's four-lane functions: the whole file is compiled for AVX2, so every
# compiler passes their vectors in registers (dsp/VectorMathWide.h). FMA stays off.
set(HALVESSA_WIDE_MATH_FLAGS "")
if(CMAKE_SYSTEM_PROCESSOR MATCHES "x86_64|AMD64|amd64")
    set(HALVESSA_WIDE_MATH_FLAGS -mavx2 -mno-fma)
    set_source_files_properties(${CMAKE_SOURCE_DIR}/dsp/VectorMathWide.cpp PROPERTIES COMPILE_OPTIONS "${HALVESSA_WIDE_MATH_FLAGS}")
endif()
target_include_directories(Halvessa PUBLIC ${CMAKE_SOURCE_DIR})

set(HALVESSA_JUCE_DEFINITIONS
    JUCE_USE_FLAC=0
    JUCE_USE_OGGVORBIS=0
    JUCE_WEB_BROWSER=0
    JUCE_USE_CURL=0
    JUCE_VST3_CAN_REPLACE_VST2=0
    JUCE_DISPLAY_SPLASH_SCREEN=0
    JUCE_REPORT_APP_USAGE=0
    JUCE_MODAL_LOOPS_PERMITTED=1
    JUCE_PLUGINHOST_VST3=1
    JUCE_PLUGINHOST_LV2=1
    JucePlugin_LV2URI="https://corvath.audio/plugins/halvessa")
target_compile_definitions(Halvessa PUBLIC ${HALVESSA_JUCE_DEFINITIONS})
# The standalone app offers JACK (a JACK server, or PipeWire's) beside ALSA. JUCE opens libjack
# only when the app looks for audio devices, so nothing links it, and only the module source
# that holds the device code reads the switch: the rest of the product compiles as it did.
set_property(SOURCE ${JUCE_MODULES_DIR}/juce_audio_devices/juce_audio_devices.cpp
    APPEND PROPERTY COMPILE_DEFINITIONS JUCE_JACK=1)

find_package(PkgConfig REQUIRED)
pkg_check_modules(GIO REQUIRED IMPORTED_TARGET gio-2.0)
# The editor's fonts find characters Inter lacks among the system's fonts. Only the file that
# calls fontconfig gets its flags, so the other files' commands (and their cached objects) stay.
pkg_check_modules(FONTS REQUIRED fontconfig freetype2)
set_source_files_properties(${CMAKE_SOURCE_DIR}/editor/SystemGlyphs.cpp PROPERTIES INCLUDE_DIRECTORIES "${FONTS_INCLUDE_DIRS}")

# Embedded images and fonts, when present.
file(GLOB HALVESSA_RESOURCE_FILES CONFIGURE_DEPENDS
    ${CMAKE_SOURCE_DIR}/resources/images/*.png
    ${CMAKE_SOURCE_DIR}/resources/images/*.frames
    ${CMAKE_SOURCE_DIR}/resources/fonts/*.ttf
    ${CMAKE_SOURCE_DIR}/resources/fonts/*.otf)
if(HALVESSA_RESOURCE_FILES)
    juce_add_binary_data(HalvessaResources NAMESPACE BinaryData SOURCES ${HALVESSA_RESOURCE_FILES})
    set_target_properties(HalvessaResources PROPERTIES POSITION_INDEPENDENT_CODE ON)
    target_link_libraries(Halvessa PUBLIC HalvessaResources)
endif()

target_link_libraries(Halvessa
    PRIVATE
        juce::juce_audio_utils
        juce::juce_audio_processors
        juce::juce_dsp
        juce::juce_gui_extra
    PUBLIC
        PkgConfig::GIO
        ${FONTS_LINK_LIBRARIES}
        juce::juce_recommended_config_flags
        juce::juce_recommended_warning_flags)

# Consumers of the library (tests, tools, benchmarks) see the module headers the way the
# library was compiled; the library's own sources already hold the module code.
function(halvessa_link_product target)
    target_link_libraries(${target} PRIVATE Halvessa)
    target_include_directories(${target} PRIVATE $<TARGET_PROPERTY:Halvessa,INCLUDE_DIRECTORIES>)
endfunction()

# JUCE's module headers, parsed once per target instead of once in every source: they are most
# of what each source costs to compile. Every module the product's sources include is reached
# from these two. cmake/ccache-launcher.sh keeps the compiler cache serving other clones with them.
set(HALVESSA_PRECOMPILED_HEADERS
    <juce_audio_processors/juce_audio_processors.h>
    <juce_dsp/juce_dsp.h>)
# Sources that define what JUCE's headers read before including them (JUCE's module sources,
# the X window code) and the AVX2 file, compiled for another machine than the headers, parse the
# headers themselves.
file(GLOB halvessa_juce_module_sources ${JUCE_MODULES_DIR}/*/*.cpp)
# They are left out of the batches below for the same reason (JUCE's module sources are such
# batches of their own).
set_source_files_properties(${halvessa_juce_module_sources}
    ${CMAKE_SOURCE_DIR}/editor/EmbeddedWindow.cpp
    ${CMAKE_SOURCE_DIR}/editor/PendingXEvents.cpp
    ${CMAKE_SOURCE_DIR}/dsp/VectorMathWide.cpp
    PROPERTIES SKIP_PRECOMPILE_HEADERS ON SKIP_UNITY_BUILD_INCLUSION ON)
target_precompile_headers(Halvessa PRIVATE ${HALVESSA_PRECOMPILED_HEADERS})
# The product's sources are compiled a few at a time, for the same reason, and so are the tests'
# (cmake/Tests.cmake). A batch lends its sources each other's includes and file-local helpers:
# configure with -DCMAKE_UNITY_BUILD=OFF (and -DCMAKE_DISABLE_PRECOMPILE_HEADERS=ON) to compile
# every source alone and see that it includes what it uses.
if(DEFINED CMAKE_UNITY_BUILD AND NOT CMAKE_UNITY_BUILD)
    set(HALVESSA_UNITY_BUILD OFF)
else()
    set(HALVESSA_UNITY_BUILD ON)
endif()
set_target_properties(Halvessa PROPERTIES UNITY_BUILD ${HALVESSA_UNITY_BUILD} UNITY_BUILD_BATCH_SIZE 8)
# The About window's build date is the day the build was configured, in __DATE__'s form
# ("Nov  3 2026"), not __DATE__ itself: its source is compiled with the precompiled headers, and
# ccache takes those compiles without looking at __DATE__ (cmake/ccache-launcher.sh), so an
# object cached on an earlier day would show that day. The day on the command line is part of
# what ccache checks.
string(TIMESTAMP halvessa_configure_month "%b")
string(TIMESTAMP halvessa_configure_day "%d")
string(TIMESTAMP halvessa_configure_year "%Y")
string(REGEX REPLACE "^0" " " halvessa_configure_day "${halvessa_configure_day}")
set_property(SOURCE ${CMAKE_SOURCE_DIR}/editor/VersionWindowGui.cpp APPEND PROPERTY COMPILE_DEFINITIONS
    "HALVESSA_BUILD_DATE=\"${halvessa_configure_month} ${halvessa_configure_day} ${halvessa_configure_year}\"")

# halvessa_precompile_headers(target group [headers...]): the targets that link the library are
# compiled alike within a group (the tests and their support library with GoogleTest's
# definitions, cmake/Tests.cmake; the tools and fuzz targets without), so the first target of a
# group compiles JUCE's headers and the given ones
# for the whole group, and the rest wait for it. A definition that differs between the targets
# of a group belongs on the sources that read it (halvessa_define_where_used), or the headers
# would not fit the rest.
function(halvessa_precompile_headers target group)
    get_property(owner GLOBAL PROPERTY HALVESSA_PRECOMPILED_HEADERS_${group})
    if(owner)
        target_precompile_headers(${target} REUSE_FROM ${owner})
    else()
        set_property(GLOBAL PROPERTY HALVESSA_PRECOMPILED_HEADERS_${group} ${target})
        target_precompile_headers(${target} PRIVATE ${HALVESSA_PRECOMPILED_HEADERS} ${ARGN})
    endif()
endfunction()
