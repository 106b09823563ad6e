# Where the program built here looks for its libraries.
if(TARGET memorato)
    add_test(NAME environment_programm_suchpfad
             COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/suchpfad.sh $<TARGET_FILE:memorato>)
    set_tests_properties(environment_programm_suchpfad PROPERTIES LABELS unit TIMEOUT 60)
endif()
