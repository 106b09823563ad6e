# The difference of a typed answer from the right text, beside a plain O(n*m) table.
add_executable(unterschied_bench ${CMAKE_CURRENT_SOURCE_DIR}/unterschied_bench.cpp)
set_target_properties(unterschied_bench PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
target_link_libraries(unterschied_bench PRIVATE app benchmark::benchmark)
