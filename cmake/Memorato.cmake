# A static library of every source file a glob finds; an interface library while a folder
# has no sources yet, so that its users link it all the same.
# A target sees the headers of its own folder and, through what it links, those of the
# layers below it: each folder is reached through a link of its own in a folder per
# target. A header of a higher layer is not on the path, so an upward include fails to
# build instead of creeping in.
function(memorato_expose target folder)
    set(root ${CMAKE_BINARY_DIR}/layers/${target})
    get_filename_component(parent ${root}/${folder} DIRECTORY)
    file(MAKE_DIRECTORY ${parent})
    if(NOT EXISTS ${root}/${folder})
        file(CREATE_LINK ${CMAKE_SOURCE_DIR}/${folder} ${root}/${folder} SYMBOLIC)
    endif()
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "INTERFACE_LIBRARY")
        target_include_directories(${target} INTERFACE ${root})
    else()
        target_include_directories(${target} PUBLIC ${root})
    endif()
endfunction()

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
    list(GET A_GLOB 0 first_glob)
    get_filename_component(folder ${first_glob} DIRECTORY)
    file(RELATIVE_PATH folder ${CMAKE_SOURCE_DIR} ${folder})
    memorato_expose(${name} ${folder})
endfunction()
