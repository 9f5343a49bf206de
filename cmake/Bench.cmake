# Benchmarks (Google Benchmark), run by hand: one executable per bench/*.cpp topic file.
find_package(benchmark REQUIRED)
file(GLOB bench_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/bench/*.cpp)
foreach(src IN LISTS bench_sources)
    get_filename_component(topic ${src} NAME_WE)
    add_executable(bench_${topic} ${src})
    halvessa_link_product(bench_${topic})
    halvessa_precompile_headers(bench_${topic} bench <benchmark/benchmark.h>)
    target_link_libraries(bench_${topic} PRIVATE benchmark::benchmark)
endforeach()

# The hosting benchmark loads the built bundles, as the host tests do.
if(TARGET bench_hosting AND HALVESSA_BUILD_PLUGIN)
    set(bench_artefacts "$<GENEX_EVAL:$<TARGET_PROPERTY:Halvessa,LIBRARY_OUTPUT_DIRECTORY>>")
    add_dependencies(bench_hosting Halvessa_VST3 Halvessa_LV2)
    set_property(SOURCE ${CMAKE_SOURCE_DIR}/bench/hosting.cpp APPEND PROPERTY COMPILE_DEFINITIONS
                 "HALVESSA_VST3_BUNDLE=\"${bench_artefacts}/VST3/Halvessa.vst3\""
                 "HALVESSA_LV2_FOLDER=\"${bench_artefacts}/LV2\"")
endif()
