# Debian's hardening flags, as dpkg-buildflags gives them with hardening=+all, for the
# program, the library and its drivers: fortified C library calls, the strong stack
# protector with stack-clash protection and control-flow protection, format-string checks,
# position-independent executables, and full RELRO with immediate binding. The sanitizer
# build leaves them out: AddressSanitizer replaces the very calls fortification checks.
option(MEMORATO_HARDENING "Build with Debian's hardening flags" ON)
if(MEMORATO_HARDENING AND NOT MEMORATO_SANITIZE)
    include(CheckPIESupported)
    check_pie_supported(LANGUAGES C CXX)
    # Fortification needs the optimiser; a Debug build would only warn about it.
    add_compile_definitions($<$<CONFIG:Release,RelWithDebInfo,MinSizeRel>:_FORTIFY_SOURCE=2>)
    add_compile_options(-fstack-protector-strong -fstack-clash-protection -fcf-protection
                        -Wformat -Werror=format-security)
    add_link_options(-Wl,-z,relro -Wl,-z,now)
endif()
