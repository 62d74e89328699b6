# The checks among the entries of a pair, timed in the process (check-bench.sh).
add_executable(lexmeld-consistency-bench ${CMAKE_CURRENT_LIST_DIR}/ConsistencyBench.cpp)
target_link_libraries(lexmeld-consistency-bench PRIVATE lexmeld_quality lexmeld_warnings)
