find_package(Cups REQUIRED)
# PRTRS and GETPRTR against a private cupsd with 20 queues, beside `lpstat -p -d` listing the
# same as a process of its own, and GETPRTR and PRTRCAP beside the same libcups calls.
add_executable(cups_bench ${CMAKE_CURRENT_LIST_DIR}/cups_bench.cpp)
target_include_directories(cups_bench PRIVATE ${CMAKE_SOURCE_DIR}/tests/support)
target_link_libraries(cups_bench PRIVATE pagino platform Cups::Cups)
set_target_properties(cups_bench PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
