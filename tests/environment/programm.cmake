# Real runs of the program: it is copied into a folder of the test's own, since its journal
# lies beside the program file.
if(TARGET memorato)
    memorato_gtest(environment_programm_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/programm_lauf.cpp
                   LIBS platform)
    target_compile_definitions(environment_programm_test
                               PRIVATE MEMORATO_PROGRAMM="$<TARGET_FILE:memorato>")
    add_dependencies(environment_programm_test memorato)
endif()
