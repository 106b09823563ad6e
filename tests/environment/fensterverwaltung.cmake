# Whether a window manager frames the windows, asked of a private Xvfb the test starts.
find_package(X11 REQUIRED)
memorato_gtest(environment_fensterverwaltung_xtest
               SOURCES ${CMAKE_CURRENT_LIST_DIR}/fensterverwaltung_x11.cpp LIBS env_qt X11::X11
               LABELS gui)
