# The window's combine, show and save, and its Translate window, timed with their peak memory
# (window-bench.sh); needs the desktop program's library. lexmeld-session-open-bench opens a
# translation session alone, for the Translate window's figures to stand beside.
if(TARGET lexmeld_ui)
    find_package(Qt6 REQUIRED COMPONENTS Test)
    add_executable(lexmeld-window-bench ${CMAKE_CURRENT_LIST_DIR}/WindowBench.cpp
                                        ${CMAKE_CURRENT_LIST_DIR}/TranslateWindowBench.cpp)
    target_link_libraries(lexmeld-window-bench PRIVATE lexmeld_ui Qt6::Test lexmeld_warnings)
endif()
add_executable(lexmeld-session-open-bench ${CMAKE_CURRENT_LIST_DIR}/SessionOpenBench.cpp)
target_link_libraries(lexmeld-session-open-bench PRIVATE lexmeld_translate lexmeld_warnings)
