# PRTRS on a WIN.INI of 5,000, 20,000 and 80,000 printers, beside one plain pass over the
# same key names.
add_executable(prtrs_bench ${CMAKE_CURRENT_LIST_DIR}/prtrs_bench.cpp)
target_include_directories(prtrs_bench PRIVATE ${CMAKE_SOURCE_DIR}/tests/support)
target_link_libraries(prtrs_bench PRIVATE pagino platform benchmark::benchmark)
set_target_properties(prtrs_bench PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
