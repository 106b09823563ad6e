# A static library of every source file a glob finds; an interface library while a folder
# has no sources yet, so that its users link it all the same.
function(memorato_library name)
    cmake_parse_arguments(A "" "" "GLOB;EXCLUDE;LIBS" ${ARGN})
    file(GLOB sources CONFIGURE_DEPENDS ${A_GLOB})
    # The headers beside the sources join the target too, so that AUTOMOC sees a Q_OBJECT
    # header the moment it appears, not only after a clean build.
    set(header_globs ${A_GLOB})
    list(TRANSFORM header_globs REPLACE "\\.cpp$" ".h")
    file(GLOB headers CONFIGURE_DEPENDS ${header_globs})
    if(A_EXCLUDE AND sources)
        list(REMOVE_ITEM sources ${A_EXCLUDE})
    endif()
    if(sources)
        add_library(${name} STATIC ${sources} ${headers})
        target_link_libraries(${name} PUBLIC ${A_LIBS})
    else()
        add_library(${name} INTERFACE)
        target_link_libraries(${name} INTERFACE ${A_LIBS})
    endif()
endfunction()
