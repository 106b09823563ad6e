# Install rules and the Debian packages. Three packages: "memorato", the training program with
# its help, desktop entry, metadata, manual page and icons; "libpagino1", the printer-services
# library (run-time name libpagino.so.1) with its reference driver; "libpagino-dev", its
# headers and the unversioned link. Memorato does not use PAGINO, and applications that only
# want PAGINO should not pull in Qt. Each package with binaries has a -dbgsym package beside
# it that holds their debug symbols; the binaries themselves are stripped.
#
# Components: memorato, libpagino (run time, installed from printlib/), libpagino_dev.

set(MEMORATO_DATADIR ${CMAKE_INSTALL_DATADIR}/memorato)
set(MEMORATO_SCREENSHOT_BASE "${MEMORATO_WEB_BASE}/screenshots" CACHE STRING
    "Web address where the site publishes docs/screenshots, for the AppStream metadata")
set(MEMORATO_DEBIAN_DIR ${CMAKE_SOURCE_DIR}/data/debian)
set(MEMORATO_PACKAGING_DIR ${CMAKE_BINARY_DIR}/generated/packaging)

# The package version comes from the newest changelog entry, which must name this release.
file(STRINGS ${MEMORATO_DEBIAN_DIR}/changelog changelog_head LIMIT_COUNT 1)
if(NOT changelog_head MATCHES "^memorato \\(([^)-]+)-([^)]+)\\)")
    message(FATAL_ERROR "data/debian/changelog: first line is not an entry: ${changelog_head}")
endif()
if(NOT CMAKE_MATCH_1 STREQUAL PROJECT_VERSION)
    message(FATAL_ERROR "data/debian/changelog names ${CMAKE_MATCH_1}, the project is "
                        "${PROJECT_VERSION}: add an entry for this release")
endif()
set(MEMORATO_DEBIAN_REVISION ${CMAKE_MATCH_2})

# Files compressed as Debian wants them: maximal, without name or time stamp, so that the
# same sources give the same package.
function(memorato_gzip target source output)
    add_custom_command(OUTPUT ${output}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${MEMORATO_PACKAGING_DIR}
        COMMAND sh -c "gzip -9n -c \"$0\" > \"$1\"" ${source} ${output}
        DEPENDS ${source} VERBATIM)
    add_custom_target(${target} ALL DEPENDS ${output})
endfunction()
memorato_gzip(debian_changelog ${MEMORATO_DEBIAN_DIR}/changelog
              ${MEMORATO_PACKAGING_DIR}/changelog.Debian.gz)

# Every package carries the copyright file and the changelog in its own documentation folder,
# and lintian's overrides for it where data/debian has some (each line there says why).
function(memorato_package_docs component package)
    install(FILES ${MEMORATO_DEBIAN_DIR}/copyright ${MEMORATO_PACKAGING_DIR}/changelog.Debian.gz
            DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/${package} COMPONENT ${component})
    set(overrides ${MEMORATO_DEBIAN_DIR}/${package}.lintian-overrides)
    if(EXISTS ${overrides})
        install(FILES ${overrides} DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides
                RENAME ${package} COMPONENT ${component})
    endif()
endfunction()

# --- memorato ---------------------------------------------------------------------------
if(TARGET memorato)
    install(TARGETS memorato RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT memorato)
    install(PROGRAMS ${CMAKE_SOURCE_DIR}/data/memorato-start
            DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT memorato)
    configure_file(${CMAKE_SOURCE_DIR}/data/memorato.desktop.in
                   ${CMAKE_BINARY_DIR}/generated/memorato.desktop @ONLY)
    install(FILES ${CMAKE_BINARY_DIR}/generated/memorato.desktop
            DESTINATION ${CMAKE_INSTALL_DATADIR}/applications COMPONENT memorato)
    configure_file(${CMAKE_SOURCE_DIR}/data/memorato.metainfo.xml.in
                   ${CMAKE_BINARY_DIR}/generated/example.memorato.Memorato.metainfo.xml @ONLY)
    install(FILES ${CMAKE_BINARY_DIR}/generated/example.memorato.Memorato.metainfo.xml
            DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo COMPONENT memorato)
    install(FILES ${CMAKE_SOURCE_DIR}/data/Daten.Txt DESTINATION ${MEMORATO_DATADIR}
            COMPONENT memorato)
    install(DIRECTORY ${CMAKE_SOURCE_DIR}/data/help/ DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/memorato
            COMPONENT memorato)
    foreach(size IN LISTS MEMORATO_ICON_SIZES)
        install(FILES ${CMAKE_BINARY_DIR}/generated/icons/memorato-${size}.png
                DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
                RENAME memorato.png COMPONENT memorato)
    endforeach()
    install(FILES ${CMAKE_SOURCE_DIR}/data/pictures/memorato.svg
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
            COMPONENT memorato)
    # One page describes both commands; memorato-start's page is a link to it.
    memorato_gzip(manual_page ${CMAKE_SOURCE_DIR}/data/man/memorato.1
                  ${MEMORATO_PACKAGING_DIR}/memorato.1.gz)
    install(FILES ${MEMORATO_PACKAGING_DIR}/memorato.1.gz
            DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT memorato)
    file(MAKE_DIRECTORY ${MEMORATO_PACKAGING_DIR})
    file(CREATE_LINK memorato.1.gz ${MEMORATO_PACKAGING_DIR}/memorato-start.1.gz SYMBOLIC)
    install(FILES ${MEMORATO_PACKAGING_DIR}/memorato-start.1.gz
            DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT memorato)
    # Registers the help document with doc-base, so that documentation browsers list it.
    install(FILES ${MEMORATO_DEBIAN_DIR}/memorato.doc-base DESTINATION ${CMAKE_INSTALL_DATADIR}/doc-base
            RENAME memorato COMPONENT memorato)
    memorato_package_docs(memorato memorato)
endif()

# --- libpagino1 and libpagino-dev ---------------------------------------------------------
memorato_package_docs(libpagino libpagino1)
memorato_package_docs(libpagino_dev libpagino-dev)

# --- CPack --------------------------------------------------------------------------------
set(CPACK_PACKAGE_NAME memorato)
set(CPACK_PACKAGE_VENDOR "Memorato-Entwickler")
set(CPACK_PACKAGE_CONTACT "Memorato-Entwickler <kontakt@memorato.example>")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
# Each package names its own synopsis (first line of its description below).
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY IGNORE)
set(CPACK_GENERATOR DEB)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE ${MEMORATO_DEBIAN_REVISION})
set(CPACK_DEBIAN_PACKAGE_SOURCE memorato)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${MEMORATO_WEB_BASE})
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS ON)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS_POLICY ">=")
set(CPACK_DEBIAN_DEBUGINFO_PACKAGE ON)
set(CPACK_POST_BUILD_SCRIPTS ${CMAKE_SOURCE_DIR}/cmake/DebianPackages.cmake)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_COMPONENTS_ALL memorato libpagino libpagino_dev)

set(CPACK_DEBIAN_MEMORATO_PACKAGE_NAME memorato)
set(CPACK_DEBIAN_MEMORATO_PACKAGE_SECTION education)
# Loaded at run time rather than linked, so shlibdeps cannot see them: the SVG plugins
# draw the pictures, Liberation Sans gives the captions their metrics, xdg-open opens links.
# libcanberra is loaded with dlopen at the first sound, so shlibdeps cannot see it.
set(CPACK_DEBIAN_MEMORATO_PACKAGE_DEPENDS "libqt6svg6, libcanberra0, fonts-liberation2, xdg-utils")
# Fonts for the questions beyond Latin letters: CJK texts and colour emoji (with skin tones)
# otherwise show as boxes.
set(CPACK_DEBIAN_MEMORATO_PACKAGE_RECOMMENDS
    "qt6-translations-l10n, sound-theme-freedesktop, fonts-noto-cjk | fonts-wqy-microhei, fonts-noto-color-emoji")
# The first line is the package's synopsis.
set(CPACK_DEBIAN_MEMORATO_DESCRIPTION "Gedächtnistrainer Memorato
Memorato nimmt einen zufälligen Text aus einer Fragendatei, zeigt ihn, so lange
man möchte, und fragt ihn dann ab: Der Text wird aus dem Gedächtnis eingetippt,
nach umschaltbaren Regeln verglichen und wie in der Schule benotet. Falsch
beantwortete Texte kommen wieder; ein eigener Editor bearbeitet die
Fragendatei.")

set(CPACK_DEBIAN_LIBPAGINO_PACKAGE_NAME libpagino1)
set(CPACK_DEBIAN_LIBPAGINO_PACKAGE_SECTION libs)
# ldconfig runs once per dpkg run through its trigger; CPack's own ldconfig scripts are
# dropped after packing (cmake/DebianPackages.cmake).
# The symbols file names the version that brought each export, for dpkg-shlibdeps.
set(CPACK_DEBIAN_LIBPAGINO_PACKAGE_CONTROL_EXTRA ${MEMORATO_DEBIAN_DIR}/triggers
    ${MEMORATO_DEBIAN_DIR}/symbols)
set(CPACK_DEBIAN_LIBPAGINO_DESCRIPTION "Druckerdienste PAGINO
PAGINO ist eine kleine Bibliothek mit C-Schnittstelle: Sie liest aus WIN.INI
die Druckerliste, gibt und ändert den Standarddrucker und seinen Anschluss,
liest die Geräteeigenschaften und ändert den Gerätemodus über einen
Druckertreiber. Der Referenztreiber PAGIREF.DRV liegt bei.")

set(CPACK_DEBIAN_LIBPAGINO_DEV_PACKAGE_NAME libpagino-dev)
set(CPACK_DEBIAN_LIBPAGINO_DEV_PACKAGE_SECTION libdevel)
set(CPACK_DEBIAN_LIBPAGINO_DEV_PACKAGE_DEPENDS
    "libpagino1 (= ${PROJECT_VERSION}-${MEMORATO_DEBIAN_REVISION})")
set(CPACK_DEBIAN_LIBPAGINO_DEV_DESCRIPTION "Druckerdienste PAGINO (Entwicklungsdateien)
Die Kopfdateien pagino.h und pagino_driver.h und der Name libpagino.so zum
Binden mit -lpagino. PAGINO ist eine kleine Bibliothek mit C-Schnittstelle für
Druckerliste, Standarddrucker, Geräteeigenschaften und Gerätemodus aus WIN.INI.")

# The CUPS driver shipped with the library serves the print system's queues.
set(CPACK_DEBIAN_LIBPAGINO_PACKAGE_SUGGESTS "cups-daemon")

include(CPack)
