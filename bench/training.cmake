# Picking and reading a question, and the whole start of the program in an X server.
find_package(X11 REQUIRED)
add_executable(training_bench ${CMAKE_CURRENT_SOURCE_DIR}/training_bench.cpp)
set_target_properties(training_bench PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
target_include_directories(training_bench PRIVATE ${CMAKE_SOURCE_DIR}/tests/support)
target_link_libraries(training_bench PRIVATE app benchmark::benchmark Qt6::Widgets X11::X11)
target_compile_definitions(training_bench PRIVATE MEMORATO_PROGRAMM="$<TARGET_FILE:memorato>")
target_compile_definitions(training_bench PRIVATE MEMORATO_BILDER="${CMAKE_SOURCE_DIR}/data/pictures")
add_dependencies(training_bench memorato)

# The probe both programs carry in the offscreen start-up, where no X server sees a window.
add_library(startsonde MODULE ${CMAKE_CURRENT_SOURCE_DIR}/startsonde.cpp)
set_target_properties(startsonde PROPERTIES LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
target_link_libraries(startsonde PRIVATE Qt6::Widgets)
target_compile_definitions(training_bench PRIVATE MEMORATO_STARTSONDE="$<TARGET_FILE:startsonde>")
add_dependencies(training_bench startsonde)
