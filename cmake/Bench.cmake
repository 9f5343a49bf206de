# Benchmarks (Google Benchmark), run by hand: one executable per bench/*.cpp topic file.
find_package(benchmark REQUIRED)
file(GLOB bench_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/bench/*.cpp)
foreach(src IN LISTS bench_sources)
    get_filename_component(topic ${src} NAME_WE)
    add_executable(bench_${topic} ${src})
    halvessa_link_product(bench_${topic})
    target_link_libraries(bench_${topic} PRIVATE benchmark::benchmark)
endforeach()
