# The run driver's benchmark: a whole run against the bare epoch loop it drives.
if(TALVERWICK_BUILD_BENCHMARKS)
    find_package(benchmark REQUIRED)
    add_executable(driver_bench ${CMAKE_CURRENT_LIST_DIR}/driver_bench.cpp)
    target_link_libraries(driver_bench PRIVATE talverwick_engine benchmark::benchmark)
    target_include_directories(driver_bench PRIVATE ${CMAKE_CURRENT_LIST_DIR})
    talverwick_warnings(driver_bench)
endif()
