# The Qt adapters of the shared services; they live in qt/ so that the folder's own glob,
# which links only the widget-free library, leaves them alone.
foreach(name IN ITEMS ui_text qt_screen schrift)
    memorato_qtest(common_${name}_qtest SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/qt/${name}_qtest.cpp
                   LIBS common_qt)
endforeach()
