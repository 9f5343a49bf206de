# Unit tests: one GoogleTest executable per source folder, all linking the product library.
# Each test process points HOME and the XDG folders at a temporary folder of its own
# (tests/support/TestMain.cpp), so no test touches the real user's files.
find_package(GTest REQUIRED)
include(GoogleTest)

# How test code is compiled, given after the product library's flags: in a release build at -O1,
# not -O3. The product the tests check is compiled in the library; the tests' own code (and what
# it instantiates of the headers) gives the same results at -O1, and compiles in about two
# thirds of the time. In a batch, gcc takes a source's fixtures in an anonymous namespace for a
# header's and warns (-Wsubobject-linkage); each source is its own file, so they are not.
add_library(halvessa_test_code_flags INTERFACE)
target_compile_options(halvessa_test_code_flags INTERFACE
    $<$<CONFIG:Release>:-O1>
    $<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>)

# halvessa_test_target(target): what every target of test code shares. It links the product
# library; its sources are compiled a few at a time (most of what a test source costs is the
# headers, the precompiled ones too, which a batch reads once); and all of them, the support
# library included, compile JUCE's and GoogleTest's headers once between them
# (halvessa_precompile_headers). A precompiled header serves only code compiled alike: the
# support library, linked into executables only, is compiled as they are, as position-
# independent executable code (-fPIE, given after the -fPIC that CMake gives a library).
function(halvessa_test_target target)
    halvessa_link_product(${target})
    target_link_libraries(${target} PRIVATE halvessa_test_code_flags)
    if(target STREQUAL halvessa_test_support)
        target_compile_options(${target} PRIVATE -fPIE)
    else()
        target_link_libraries(${target} PRIVATE halvessa_test_support)
    endif()
    set_target_properties(${target} PROPERTIES UNITY_BUILD ${HALVESSA_UNITY_BUILD} UNITY_BUILD_BATCH_SIZE 8)
    halvessa_precompile_headers(${target} tests <gtest/gtest.h>)
endfunction()

add_library(halvessa_test_support STATIC
    ${CMAKE_SOURCE_DIR}/tests/support/TestMain.cpp
    ${CMAKE_SOURCE_DIR}/tests/support/TestHelpers.cpp
    ${CMAKE_SOURCE_DIR}/tests/support/ProcessStateGuard.cpp
    ${CMAKE_SOURCE_DIR}/tests/support/GuiHarness.cpp
    ${CMAKE_SOURCE_DIR}/tests/support/GuiTrace.cpp
    ${CMAKE_SOURCE_DIR}/tests/support/ScratchFolder.cpp
    ${CMAKE_SOURCE_DIR}/tests/support/ChildTestRun.cpp
    ${CMAKE_SOURCE_DIR}/tests/support/StorageTestSupport.cpp
    ${CMAKE_SOURCE_DIR}/tests/support/EditorTestSupport.cpp)
target_link_libraries(halvessa_test_support PUBLIC GTest::gtest GTest::gmock)
target_include_directories(halvessa_test_support PUBLIC ${CMAKE_SOURCE_DIR}/tests)
halvessa_test_target(halvessa_test_support)

# halvessa_define_where_used(MACRO VALUE SOURCES...): defines MACRO as the quoted VALUE only for
# those of the sources that name it. Such values are paths in this build folder: given to every
# source of a target they would keep the compiler cache from serving a clone in another folder.
function(halvessa_define_where_used macro value)
    foreach(source IN LISTS ARGN)
        file(READ ${source} text)
        string(FIND "${text}" "${macro}" at)
        if(NOT at EQUAL -1)
            set_property(SOURCE ${source} APPEND PROPERTY COMPILE_DEFINITIONS "${macro}=\"${value}\"")
        endif()
    endforeach()
endfunction()

# Screenshots written by the GUI tests land in the build tree, never in the sources.
halvessa_define_where_used(HALVESSA_SCREENSHOT_DIR "${CMAKE_BINARY_DIR}/screenshots" ${CMAKE_SOURCE_DIR}/tests/support/GuiHarness.cpp)

# Everything but the host-level tests, for the sanitizer build.
add_custom_target(halvessa_unit_tests)

# Sub-folders of a test folder that form a suite of their own; the parent suite leaves them out.
set(HALVESSA_SUB_SUITES core/storage)

# halvessa_add_test_parts(name label parts): ctest runs the executable in that many parts, each a
# process running every parts-th test (GoogleTest's sharding), labelled <label>. A test process
# costs a fifth of a second to start, which one process per test paid some two thousand times;
# every test leaves the process's shared state as it found it (tests/support/ProcessStateGuard),
# so tests that share a process are no weaker. A part's output names each test that failed; run
# one test alone with the executable's --gtest_filter.
function(halvessa_add_test_parts name label parts)
    math(EXPR last "${parts} - 1")
    foreach(part RANGE ${last})
        math(EXPR shown "${part} + 1")
        add_test(NAME "${name} part ${shown} of ${parts}" COMMAND ${name} --gtest_brief=1)
        set_tests_properties("${name} part ${shown} of ${parts}" PROPERTIES
            LABELS "${label}" TIMEOUT 1200
            ENVIRONMENT "GTEST_TOTAL_SHARDS=${parts};GTEST_SHARD_INDEX=${part}")
    endforeach()
endfunction()

# halvessa_add_test_suite(name folder [label [parts | extra test properties...]]): every *.cpp
# under tests/<folder> becomes one executable, its tests labelled <label> (the folder's name when
# not given). Given a number of parts, ctest runs it in that many parts
# (halvessa_add_test_parts); otherwise every test is a ctest test of its own, with the extra
# properties.
function(halvessa_add_test_suite name folder)
    set(label ${folder})
    set(extra_properties ${ARGN})
    if(ARGC GREATER 2)
        list(POP_FRONT extra_properties label)
    endif()
    file(GLOB_RECURSE suite_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/${folder}/*.cpp)
    foreach(sub IN LISTS HALVESSA_SUB_SUITES)
        if(NOT sub STREQUAL folder)
            list(FILTER suite_sources EXCLUDE REGEX "/tests/${sub}/")
        endif()
    endforeach()
    if(NOT suite_sources)
        return()
    endif()
    add_executable(${name} ${suite_sources})
    set(${name}_SOURCES ${suite_sources} PARENT_SCOPE)
    add_dependencies(halvessa_unit_tests ${name})
    halvessa_test_target(${name})
    if(extra_properties MATCHES "^[0-9]+$")
        halvessa_add_test_parts(${name} "${label}" ${extra_properties})
    else()
        gtest_discover_tests(${name}
            DISCOVERY_MODE PRE_TEST
            PROPERTIES LABELS "${label}" TIMEOUT 300 ${extra_properties})
    endif()
endfunction()

# Compiled alone, not in a batch: sources that name their own constants and helpers as others of
# their suite do.
set_source_files_properties(
    ${CMAKE_SOURCE_DIR}/tests/dsp/ColourModelTest.cpp
    ${CMAKE_SOURCE_DIR}/tests/dsp/CompressorCoreTest.cpp
    ${CMAKE_SOURCE_DIR}/tests/dsp/ControlStepTest.cpp
    ${CMAKE_SOURCE_DIR}/tests/dsp/CrestFactorTimingTest.cpp
    ${CMAKE_SOURCE_DIR}/tests/dsp/MatchStageTest.cpp
    ${CMAKE_SOURCE_DIR}/tests/dsp/MetersTest.cpp
    ${CMAKE_SOURCE_DIR}/tests/dsp/SubProcessorTimingTest.cpp
    ${CMAKE_SOURCE_DIR}/tests/dsp/T31Test.cpp
    ${CMAKE_SOURCE_DIR}/tests/dsp/ToneChainTest.cpp
    ${CMAKE_SOURCE_DIR}/tests/dsp/DynamicShelfTest.cpp
    ${CMAKE_SOURCE_DIR}/tests/bank/StepRulesTest.cpp
    ${CMAKE_SOURCE_DIR}/tests/bank/BrowserPanelsTest.cpp
    ${CMAKE_SOURCE_DIR}/tests/bank/BrowserLoadingTest.cpp
    ${CMAKE_SOURCE_DIR}/tests/gui/SavePanelMessagesWindowTest.cpp
    ${CMAKE_SOURCE_DIR}/tests/host/HostBypassTest.cpp
    ${CMAKE_SOURCE_DIR}/tests/host/HostLifecycleTest.cpp
    ${CMAKE_SOURCE_DIR}/tests/host/HostRecoveryTest.cpp
    PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
# Compiled alone too: Xlib's headers define macros (KeyPress, None, Status...) that JUCE and the
# sources after them in a batch use as names.
set_source_files_properties(${CMAKE_SOURCE_DIR}/tests/gui/EmbeddedWindowTest.cpp
    ${CMAKE_SOURCE_DIR}/tests/hostwindow/Vst3Host.cpp
    PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
halvessa_add_test_suite(halvessa_core_tests core core 2)
halvessa_add_test_suite(halvessa_storage_tests core/storage storage 2)
halvessa_add_test_suite(halvessa_dsp_tests dsp dsp 4)
# The allocation counter replaces the allocator of the executable it is linked into: only the
# suites that count allocations get it.
set(HALVESSA_ALLOCATION_COUNTER ${CMAKE_SOURCE_DIR}/tests/support/AllocationCounter.cpp)
set_source_files_properties(${HALVESSA_ALLOCATION_COUNTER} PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
if(TARGET halvessa_dsp_tests)
    target_sources(halvessa_dsp_tests PRIVATE ${HALVESSA_ALLOCATION_COUNTER})
endif()
halvessa_add_test_suite(halvessa_platform_tests platform platform 1)
# A shared object of the tests' own that the platform tests load and unload, to see what keeps
# a library mapped after its last close.
if(TARGET halvessa_platform_tests)
    add_library(halvessa_probe_library MODULE ${CMAKE_SOURCE_DIR}/tests/support/ProbeLibrary.cpp)
    add_dependencies(halvessa_platform_tests halvessa_probe_library)
    halvessa_define_where_used(HALVESSA_PROBE_LIBRARY "$<TARGET_FILE:halvessa_probe_library>" ${halvessa_platform_tests_SOURCES})
endif()
halvessa_add_test_suite(halvessa_standalone_tests standalone standalone 1)
halvessa_add_test_suite(halvessa_editor_tests editor editor 8)
# The editor tests run the art generator: it must draw the same pixels as the committed images.
if(TARGET halvessa_editor_tests)
    add_dependencies(halvessa_editor_tests halvessa_artgen)
    halvessa_define_where_used(HALVESSA_ARTGEN "$<TARGET_FILE:halvessa_artgen>" ${halvessa_editor_tests_SOURCES})
endif()
halvessa_add_test_suite(halvessa_bank_tests bank bank 8)
# JuceXDisplay.cpp asks JUCE's headers for the X declarations before it includes them: compiled
# alone.
set_source_files_properties(${CMAKE_SOURCE_DIR}/tests/gui/JuceXDisplay.cpp PROPERTIES SKIP_PRECOMPILE_HEADERS ON SKIP_UNITY_BUILD_INCLUSION ON)
# Real windows driven by real X pointer and key events: one pointer and one keyboard focus on
# the display, so these run one at a time.
halvessa_add_test_suite(halvessa_gui_tests gui gui RESOURCE_LOCK x11_pointer)
# Some GUI tests play the host: they make X windows of their own and read what the editor's
# windows carry on the X server.
if(TARGET halvessa_gui_tests)
    target_link_libraries(halvessa_gui_tests PRIVATE X11)
endif()
if(TARGET halvessa_gui_tests AND HALVESSA_SANITIZE)
    # JUCE opens the X libraries itself and closes them at exit, before LeakSanitizer looks:
    # linked here they stay mapped, so what they keep past exit is named (and suppressed).
    target_link_libraries(halvessa_gui_tests PRIVATE X11 Xext Xcursor Xrandr Xinerama)
    target_link_options(halvessa_gui_tests PRIVATE -Wl,--no-as-needed)
endif()

# Checks of the sources and of the compilers on the machine, not of this build: registered in
# the release build, where the full suite runs them, and not again in the sanitizer build.
if(NOT HALVESSA_SANITIZE)
    # Which way the product's includes may point (tools/check-includes.py), and the check's own
    # cases. Both are quick and need no build.
    find_package(Python3 REQUIRED COMPONENTS Interpreter)
    add_test(NAME include_directions
             COMMAND Python3::Interpreter ${CMAKE_SOURCE_DIR}/tools/check-includes.py ${CMAKE_SOURCE_DIR})
    add_test(NAME include_check_cases
             COMMAND Python3::Interpreter ${CMAKE_SOURCE_DIR}/tests/tools/check_includes_test.py)
    set_tests_properties(include_directions include_check_cases PROPERTIES LABELS layout TIMEOUT 60)

    # The test runner's closing line names the GUI tests that passed only on their second run.
    add_test(NAME run_ctest_summary
             COMMAND bash ${CMAKE_SOURCE_DIR}/tests/tools/run_ctest_summary_test.sh ${CMAKE_SOURCE_DIR})
    set_tests_properties(run_ctest_summary PROPERTIES LABELS tools TIMEOUT 120)

    # The vector functions, built with each compiler on the machine (the product is built with
    # one): how the vectors reach glibc's vector library is up to the compiler.
    string(REPLACE ";" " " wide_math_flags "${HALVESSA_WIDE_MATH_FLAGS}")
    add_test(NAME vector_math_every_compiler
             COMMAND bash ${CMAKE_SOURCE_DIR}/tests/tools/vector_math_compilers.sh ${CMAKE_SOURCE_DIR} "${wide_math_flags}")
    set_tests_properties(vector_math_every_compiler PROPERTIES LABELS dsp TIMEOUT 120 SKIP_RETURN_CODE 77)
endif()

# Host-level tests load the built plug-in bundles back through JUCE's own hosting, so they
# see exactly what a DAW sees; they run only where the formats are built.
# Where the built bundles land, for the tests that load them.
set(artefacts "$<GENEX_EVAL:$<TARGET_PROPERTY:Halvessa,LIBRARY_OUTPUT_DIRECTORY>>")
if(HALVESSA_BUILD_PLUGIN AND NOT HALVESSA_SANITIZE AND EXISTS ${CMAKE_SOURCE_DIR}/tests/host)
    file(GLOB_RECURSE host_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/host/*.cpp)
    if(host_sources)
        add_executable(halvessa_host_tests ${host_sources} ${HALVESSA_ALLOCATION_COUNTER})
        halvessa_test_target(halvessa_host_tests)
        add_dependencies(halvessa_host_tests Halvessa_VST3 Halvessa_LV2)
        halvessa_define_where_used(HALVESSA_VST3_BUNDLE "${artefacts}/VST3/Halvessa.vst3" ${host_sources})
        halvessa_define_where_used(HALVESSA_LV2_FOLDER "${artefacts}/LV2" ${host_sources})
        # The editor tests show the editor as a real window, which the window manager may give
        # the keyboard focus: never while a GUI test is typing.
        gtest_discover_tests(halvessa_host_tests
            DISCOVERY_MODE PRE_TEST
            TEST_FILTER "-HostEditor*:*/HostEditor*"
            PROPERTIES LABELS "host" TIMEOUT 600)
        gtest_discover_tests(halvessa_host_tests
            DISCOVERY_MODE PRE_TEST
            TEST_FILTER "HostEditor*:*/HostEditor*"
            PROPERTIES LABELS "host" TIMEOUT 600 RESOURCE_LOCK x11_pointer)
    endif()
endif()

# The LV2 editor inside a real host, jalv.gtk3, and the standalone app, on an X display and JACK
# server of the test's own (tests/hostwindow/JalvSession.h). Real windows and real events, so
# these share the GUI tests' label, but not their display or pointer; they need the built LV2
# bundle and standalone app, as the host tests need the bundles.
# One session at a time: each starts an X server, a window manager, JACK and the host.
if(HALVESSA_BUILD_PLUGIN AND NOT HALVESSA_SANITIZE AND EXISTS ${CMAKE_SOURCE_DIR}/tests/hostwindow)
    file(GLOB hostwindow_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/hostwindow/*.cpp)
    add_executable(halvessa_hostwindow_tests ${hostwindow_sources})
    halvessa_test_target(halvessa_hostwindow_tests)
    target_link_libraries(halvessa_hostwindow_tests PRIVATE X11)
    add_dependencies(halvessa_hostwindow_tests Halvessa_VST3 Halvessa_LV2 Halvessa_Standalone)
    halvessa_define_where_used(HALVESSA_VST3_BUNDLE "${artefacts}/VST3/Halvessa.vst3" ${hostwindow_sources})
    halvessa_define_where_used(HALVESSA_LV2_FOLDER "${artefacts}/LV2" ${hostwindow_sources})
    halvessa_define_where_used(HALVESSA_STANDALONE_APP "${artefacts}/Standalone/Halvessa" ${hostwindow_sources})
    gtest_discover_tests(halvessa_hostwindow_tests
        DISCOVERY_MODE PRE_TEST
        PROPERTIES LABELS gui TIMEOUT 300 RESOURCE_LOCK jalv_session)
endif()
