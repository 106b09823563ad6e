# Several writer processes at once, and writers killed in the middle of a write.
add_executable(profile_writer ${CMAKE_CURRENT_SOURCE_DIR}/profile_writer.cpp)
target_link_libraries(profile_writer PRIVATE settings platform)
set_target_properties(profile_writer PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${MEMORATO_TEST_OUTPUT})
add_dependencies(platform_profile_stress_test profile_writer)
target_compile_definitions(platform_profile_stress_test PRIVATE
    PROFILE_WRITER="$<TARGET_FILE:profile_writer>")
target_link_libraries(platform_profile_stress_test PRIVATE settings)
