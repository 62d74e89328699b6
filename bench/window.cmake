# The window's combine, show and save, timed with its peak memory (window-bench.sh); needs the desktop
# program's library.
if(TARGET lexmeld_ui)
    add_executable(lexmeld-window-bench ${CMAKE_CURRENT_LIST_DIR}/WindowBench.cpp)
    target_link_libraries(lexmeld-window-bench PRIVATE lexmeld_ui lexmeld_warnings)
endif()
