# Opening the window "Lernstand" on a 200 MB mistakes log, beside a plain getline count.
add_executable(lernstand_bench ${CMAKE_CURRENT_LIST_DIR}/lernstand_bench.cpp)
target_link_libraries(lernstand_bench PRIVATE app benchmark::benchmark Qt6::Widgets)
set_target_properties(lernstand_bench PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
