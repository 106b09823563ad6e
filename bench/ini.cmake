# Settings access on a family file of 40 sections with 25 keys each.
add_executable(ini_bench ${CMAKE_CURRENT_SOURCE_DIR}/ini_bench.cpp)
target_link_libraries(ini_bench PRIVATE settings platform benchmark::benchmark Qt6::Core)
set_target_properties(ini_bench PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
