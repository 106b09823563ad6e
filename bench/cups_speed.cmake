# GETPRTR and PRTRCAP beside the same facts from libcups directly.
find_package(Cups REQUIRED)
add_executable(cups_speed_bench ${CMAKE_CURRENT_LIST_DIR}/cups_speed_bench.cpp)
target_include_directories(cups_speed_bench PRIVATE ${CMAKE_SOURCE_DIR}/tests/support)
target_link_libraries(cups_speed_bench PRIVATE pagino platform Cups::Cups)
set_target_properties(cups_speed_bench PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
