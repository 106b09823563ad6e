# From Enter to the mapped wrong-answer window, in a real X server.
add_executable(meldung_bench ${CMAKE_CURRENT_SOURCE_DIR}/meldung_bench.cpp)
set_target_properties(meldung_bench PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
target_include_directories(meldung_bench PRIVATE ${CMAKE_SOURCE_DIR}/tests/support)
target_link_libraries(meldung_bench PRIVATE app benchmark::benchmark Qt6::Widgets)
