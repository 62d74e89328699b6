# lexmeld-session-bench: the translation session's opening and save, and the combine run and the
# preprocessing pass they are measured against; bench/session-bench.sh runs it.
add_executable(lexmeld-session-bench ${CMAKE_CURRENT_LIST_DIR}/SessionBench.cpp)
target_link_libraries(lexmeld-session-bench PRIVATE lexmeld_translate lexmeld_combine lexmeld_preprocess
                                                    lexmeld_warnings)
