# Replace-all, search with and without "?" and line sort of the text editor, beside the
# standard library's and Qt's plain ways.
add_executable(editor_bench ${CMAKE_CURRENT_LIST_DIR}/editor_bench.cpp)
target_link_libraries(editor_bench PRIVATE common Qt6::Core benchmark::benchmark)
set_target_properties(editor_bench PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
