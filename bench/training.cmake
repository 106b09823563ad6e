# Picking and reading a question, and the start of the training window (offscreen).
find_package(Qt6 REQUIRED COMPONENTS Test)
add_executable(training_bench ${CMAKE_CURRENT_SOURCE_DIR}/training_bench.cpp)
set_target_properties(training_bench PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
target_include_directories(training_bench PRIVATE ${CMAKE_SOURCE_DIR}/tests/support)
target_link_libraries(training_bench PRIVATE app benchmark::benchmark Qt6::Widgets Qt6::Test)
