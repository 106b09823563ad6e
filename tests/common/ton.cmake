# The real sound backend: needs libcanberra, and a sound device to do more than skip.
memorato_gtest(common_ton_canberra SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/ton_canberra.cpp
               LIBS common platform_canberra)
