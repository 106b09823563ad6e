memorato_qtest(common_uebersetzung_qtest
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/qt/uebersetzung_qtest.cpp LIBS common_qt)
