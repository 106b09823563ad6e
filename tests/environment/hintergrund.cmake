# The light backgrounds on real widgets need the Qt adapter as well.
memorato_qtest(environment_hintergrund_qtest
               SOURCES ${CMAKE_CURRENT_LIST_DIR}/hintergrund_fenster.cpp LIBS env_qt)
