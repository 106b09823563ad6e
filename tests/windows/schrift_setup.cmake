# The settings window's "&Schrift" opening the fonts and colours window needs the training
# program's library as well.
memorato_qtest(windows_schrift_setup SOURCES ${CMAKE_CURRENT_LIST_DIR}/schrift_setup.cpp LIBS app)
