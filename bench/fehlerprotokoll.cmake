# An append to the mistakes log at growing log sizes, beside a plain locked O_APPEND write.
add_executable(fehlerprotokoll_bench ${CMAKE_CURRENT_SOURCE_DIR}/fehlerprotokoll_bench.cpp)
set_target_properties(fehlerprotokoll_bench PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
target_link_libraries(fehlerprotokoll_bench PRIVATE app benchmark::benchmark)
