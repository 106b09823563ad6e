# Qt tests of the shared services' widgets (tests/common/qt).
file(GLOB startup_qt_tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/qt/hilfe*_qtest.cpp)
foreach(src IN LISTS startup_qt_tests)
    get_filename_component(base ${src} NAME_WE)
    memorato_qtest(common_qt_${base} SOURCES ${src} LIBS common_qt resources)
endforeach()
