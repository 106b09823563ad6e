# The time each export takes against a frozen, a trickling and an endless print server.
add_executable(cups_stall_bench ${CMAKE_CURRENT_LIST_DIR}/cups_stall_bench.cpp)
target_include_directories(cups_stall_bench PRIVATE ${CMAKE_SOURCE_DIR}/tests/support)
target_link_libraries(cups_stall_bench PRIVATE pagino platform)
set_target_properties(cups_stall_bench PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
