# The training window's menu opening the information window and, through the settings
# window, the fonts and colours window: these tests need the training program's library.
memorato_qtest(windows_info_menu SOURCES ${CMAKE_CURRENT_LIST_DIR}/info_menu.cpp LIBS app)
