# libFuzzer targets, built with clang: every tests/fuzz/*.cpp becomes fuzz_<name>, linked with the
# product library. The library is instrumented for coverage and checked by AddressSanitizer and
# UndefinedBehaviorSanitizer. Build only the fuzz targets in a fuzz build (target halvessa_fuzz);
# tools/run-fuzz.sh configures, builds and runs them.
if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "HALVESSA_BUILD_FUZZ needs clang: -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++")
endif()

set(HALVESSA_FUZZ_SANITIZERS address,undefined)
target_compile_options(Halvessa PUBLIC
    -fsanitize=fuzzer-no-link,${HALVESSA_FUZZ_SANITIZERS} -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
target_link_options(Halvessa PUBLIC -fsanitize=${HALVESSA_FUZZ_SANITIZERS})

add_custom_target(halvessa_fuzz)
file(GLOB fuzz_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/fuzz/*.cpp)
foreach(src IN LISTS fuzz_sources)
    get_filename_component(name ${src} NAME_WE)
    add_executable(fuzz_${name} ${src})
    halvessa_link_product(fuzz_${name})
    target_include_directories(fuzz_${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
    target_link_options(fuzz_${name} PRIVATE -fsanitize=fuzzer)
    add_dependencies(halvessa_fuzz fuzz_${name})
endforeach()
