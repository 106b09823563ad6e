# Run by CPack after it has made the packages (CPACK_POST_BUILD_SCRIPTS), to mend two things
# CPack 3.25 does its own way, by rebuilding the package with dpkg-deb:
# - A -dbgsym package gets md5sums of CPack's staging paths instead of the installed ones,
#   and neither copyright nor changelog. Here it gets sums of what it installs, and its
#   documentation folder becomes a link to that of the package it belongs to (on which it
#   depends with the exact version), as Debian's own debug packages have it.
# - A package with a library in /usr/lib gets postinst and postrm scripts that only call
#   ldconfig, even where the package declares the ldconfig trigger, which does that work once
#   per dpkg run, or where its only shared objects lie in a private folder ldconfig never
#   reads. Those scripts are dropped in both cases.
# - Stripped binaries keep the compiler's .comment section, which dh_strip removes; it goes
#   here too (the build id, and so the -dbgsym package's match, stays), and the package's
#   md5sums follow.

function(unpack package tree)
    file(REMOVE_RECURSE "${tree}")
    execute_process(COMMAND dpkg-deb -R "${package}" "${tree}" COMMAND_ERROR_IS_FATAL ANY)
endfunction()

function(repack tree package)
    execute_process(COMMAND dpkg-deb --root-owner-group -b "${tree}" "${package}"
                    OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
    file(REMOVE_RECURSE "${tree}")
endfunction()

function(mend_debug_package package)
    set(tree "${package}.tree")
    unpack("${package}" "${tree}")
    execute_process(COMMAND dpkg-deb -f "${package}" Package OUTPUT_VARIABLE name
                    OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
    string(REGEX REPLACE "-dbgsym$" "" owner "${name}")
    file(GLOB_RECURSE files RELATIVE "${tree}" "${tree}/usr/*")
    list(SORT files)
    set(sums "")
    foreach(f IN LISTS files)
        # Symbol files are data, not programs.
        file(CHMOD "${tree}/${f}" PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
        file(MD5 "${tree}/${f}" sum)
        string(APPEND sums "${sum}  ${f}\n")
    endforeach()
    file(WRITE "${tree}/DEBIAN/md5sums" "${sums}")
    file(MAKE_DIRECTORY "${tree}/usr/share/doc")
    file(CREATE_LINK "${owner}" "${tree}/usr/share/doc/${name}" SYMBOLIC)
    repack("${tree}" "${package}")
endfunction()

# Returns in `changed` whether any binary of the tree had a .comment section.
function(drop_comment_sections tree changed)
    find_program(OBJCOPY objcopy REQUIRED)
    file(GLOB_RECURSE files RELATIVE "${tree}" "${tree}/usr/*")
    set(sums_path "${tree}/DEBIAN/md5sums")
    file(READ "${sums_path}" sums)
    set(any FALSE)
    foreach(f IN LISTS files)
        if(IS_SYMLINK "${tree}/${f}")
            continue()
        endif()
        execute_process(COMMAND readelf -S "${tree}/${f}" OUTPUT_VARIABLE sections
                        ERROR_QUIET RESULT_VARIABLE not_elf)
        if(not_elf OR NOT sections MATCHES " \\.comment ")
            continue()
        endif()
        execute_process(COMMAND ${OBJCOPY} --remove-section=.comment "${tree}/${f}"
                        COMMAND_ERROR_IS_FATAL ANY)
        file(MD5 "${tree}/${f}" sum)
        string(REGEX REPLACE "[0-9a-f]+  ${f}\n" "${sum}  ${f}\n" sums "${sums}")
        set(any TRUE)
    endforeach()
    file(WRITE "${sums_path}" "${sums}")
    set(${changed} ${any} PARENT_SCOPE)
endfunction()

function(mend_package package)
    set(tree "${package}.tree")
    unpack("${package}" "${tree}")
    set(triggers "${tree}/DEBIAN/triggers")
    drop_comment_sections("${tree}" changed)
    set(drop "")
    if(EXISTS "${triggers}")
        file(STRINGS "${triggers}" drop REGEX "^activate-noawait ldconfig$")
    endif()
    # A package whose shared objects all lie in a private folder (a module loaded by path)
    # gives ldconfig nothing to do.
    file(GLOB public "${tree}/usr/lib/*.so*" "${tree}/usr/lib/*-linux-gnu*/*.so*")
    if(NOT public)
        set(drop TRUE)
    endif()
    if(drop)
        foreach(script IN ITEMS postinst postrm)
            set(path "${tree}/DEBIAN/${script}")
            if(EXISTS "${path}")
                file(READ "${path}" body)
                string(REGEX REPLACE "[ \t\n]+" " " body "${body}")
                if(body MATCHES "^#!/bin/sh set -e if \\[ \"\\$1\" = \"[a-z]+\" \\]; then ldconfig fi ?$")
                    file(REMOVE "${path}")
                    set(changed TRUE)
                endif()
            endif()
        endforeach()
    endif()
    if(changed)
        repack("${tree}" "${package}")
    else()
        file(REMOVE_RECURSE "${tree}")
    endif()
endfunction()

foreach(package IN LISTS CPACK_PACKAGE_FILES)
    if(package MATCHES "\\.ddeb$")
        mend_debug_package("${package}")
    elseif(package MATCHES "\\.deb$")
        mend_package("${package}")
    endif()
endforeach()
