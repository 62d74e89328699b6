# The message file generator and the driver that the side-by-side timing script runs
# (preprocess-bench.sh).
add_executable(lexmeld-make-messages ${CMAKE_CURRENT_LIST_DIR}/MakeMessages.cpp)
target_link_libraries(lexmeld-make-messages PRIVATE lexmeld_preprocess lexmeld_warnings)

add_executable(lexmeld-preprocess-bench ${CMAKE_CURRENT_LIST_DIR}/PreprocessBench.cpp)
target_link_libraries(lexmeld-preprocess-bench PRIVATE lexmeld_preprocess lexmeld_warnings)
