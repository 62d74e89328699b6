# lexmeld-combine-bench [--time] FIRST SECOND OUTPUT: loads both sources, combines them with the
# default options and saves the output; bench/combine-bench.sh times it against a peer program, and
# bench/window-bench.sh sets its own figures (--time) beside the window's.
add_executable(lexmeld-combine-bench ${CMAKE_CURRENT_SOURCE_DIR}/CombineBench.cpp)
target_link_libraries(lexmeld-combine-bench PRIVATE lexmeld_combine lexmeld_warnings)
