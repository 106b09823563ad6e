# Replace-all, search with and without "?" and line sort of the text editor (the path each
# command takes from the text area's text), beside Qt's and the standard library's plain ways.
add_executable(editor_bench ${CMAKE_CURRENT_LIST_DIR}/editor_bench.cpp)
target_link_libraries(editor_bench PRIVATE windows benchmark::benchmark)
set_target_properties(editor_bench PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
