find_package(GTest REQUIRED)
find_package(Qt6 REQUIRED COMPONENTS Test)

set(MEMORATO_TEST_OUTPUT ${CMAKE_BINARY_DIR}/tests)

# One test executable registered with CTest; `kind` is its label and `framework` the
# libraries of its test framework.
function(memorato_test_executable name kind framework)
    cmake_parse_arguments(A "" "TIMEOUT" "SOURCES;LIBS;LABELS;ENVIRONMENT" ${ARGN})
    add_executable(${name} ${A_SOURCES})
    target_link_libraries(${name} PRIVATE ${A_LIBS} test_support ${framework})
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${MEMORATO_TEST_OUTPUT})
    add_test(NAME ${name} COMMAND ${name})
    if(NOT A_TIMEOUT)
        set(A_TIMEOUT 300)
    endif()
    set_tests_properties(${name} PROPERTIES LABELS "${kind};${A_LABELS}" TIMEOUT ${A_TIMEOUT}
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen;${A_ENVIRONMENT}")
endfunction()

# A GoogleTest executable, registered with CTest under the label "unit".
function(memorato_gtest name)
    memorato_test_executable(${name} unit "GTest::gtest;GTest::gmock;GTest::gtest_main" ${ARGN})
endfunction()

# A Qt Test executable for windows, run on the offscreen platform under the label "gui".
function(memorato_qtest name)
    memorato_test_executable(${name} gui "Qt6::Test;Qt6::Widgets" ${ARGN})
endfunction()

# Every <name>_test.cpp of the calling folder becomes a GoogleTest executable and every
# <name>_qtest.cpp a Qt Test executable, linked with LIBS; tests that need more set-up live
# in <name>.cmake files beside them, which are included here.
function(memorato_folder_tests prefix)
    cmake_parse_arguments(A "" "" "LIBS" ${ARGN})
    file(GLOB gtests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_test.cpp)
    foreach(src IN LISTS gtests)
        get_filename_component(base ${src} NAME_WE)
        memorato_gtest(${prefix}_${base} SOURCES ${src} LIBS ${A_LIBS})
    endforeach()
    file(GLOB qtests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_qtest.cpp)
    foreach(src IN LISTS qtests)
        get_filename_component(base ${src} NAME_WE)
        memorato_qtest(${prefix}_${base} SOURCES ${src} LIBS ${A_LIBS})
    endforeach()
endfunction()
