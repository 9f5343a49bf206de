# libFuzzer targets, built with clang only: every tests/fuzz/<Name>Fuzz.cpp becomes the
# executable <Name>Fuzz. Everything in the build (JUCE, the product library) is instrumented for
# coverage with -fsanitize=fuzzer-no-link; only the fuzz executables link libFuzzer's main.
# Configure with the sanitizers too (HALVESSA_SANITIZE=address,undefined) so the product code
# is checked as it runs. tools/build-sanitized.sh configures that build (it serves the unit tests
# under the sanitizers as well); tools/run-fuzz.sh builds and runs one target.
if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "HALVESSA_BUILD_FUZZ needs clang: configure with CC=clang CXX=clang++")
endif()

add_compile_options(-fsanitize=fuzzer-no-link)

# The product library is defined later (cmake/Product.cmake); the targets are added once the
# whole directory has been read.
add_custom_target(halvessa_fuzz_targets)
function(halvessa_add_fuzz_targets)
    file(GLOB fuzz_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/fuzz/*Fuzz.cpp)
    foreach(src IN LISTS fuzz_sources)
        get_filename_component(name ${src} NAME_WE)
        add_executable(${name} ${src})
        halvessa_link_product(${name})
        halvessa_precompile_headers(${name} tools)
        target_link_options(${name} PRIVATE -fsanitize=fuzzer)
        add_dependencies(halvessa_fuzz_targets ${name})
    endforeach()
endfunction()
cmake_language(DEFER CALL halvessa_add_fuzz_targets)
