# In-process figures with Google Benchmark: line splitting and the combine run at growing sizes.
find_package(benchmark REQUIRED)
add_executable(lexmeld-core-bench ${CMAKE_CURRENT_LIST_DIR}/CoreBench.cpp)
target_link_libraries(lexmeld-core-bench PRIVATE lexmeld_combine benchmark::benchmark lexmeld_warnings)
