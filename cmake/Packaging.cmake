# Packages: a Debian package of the Linux program, a ZIP of Tamrivex.exe.
set(CPACK_PACKAGE_NAME tamrivex)
set(CPACK_PACKAGE_VENDOR "Tamrivex")
set(CPACK_PACKAGE_VERSION ${TAMRIVEX_VERSION_TEXT})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Japanese fortune for the moment it starts")
# No address exists yet: a reserved, never-valid domain says so plainly.
set(CPACK_PACKAGE_CONTACT "Tamrivex developers <tamrivex@tamrivex.invalid>")
set(CPACK_STRIP_FILES ON)

# Reproducible packages: dated at the last commit unless SOURCE_DATE_EPOCH says otherwise.
if(DEFINED ENV{SOURCE_DATE_EPOCH})
    set(TAMRIVEX_SOURCE_DATE_EPOCH "$ENV{SOURCE_DATE_EPOCH}")
else()
    find_package(Git QUIET)
    if(GIT_FOUND)
        execute_process(COMMAND ${GIT_EXECUTABLE} -C ${PROJECT_SOURCE_DIR} log -1 --format=%ct
            OUTPUT_VARIABLE TAMRIVEX_SOURCE_DATE_EPOCH OUTPUT_STRIP_TRAILING_WHITESPACE
            ERROR_QUIET)
    endif()
endif()
configure_file(${CMAKE_CURRENT_LIST_DIR}/CPackProjectConfig.cmake.in
    ${PROJECT_BINARY_DIR}/CPackProjectConfig.cmake @ONLY)
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_BINARY_DIR}/CPackProjectConfig.cmake)

set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/NormaliseModes.cmake)

if(WIN32)
    set(CPACK_GENERATOR ZIP)
    set(CPACK_PACKAGE_FILE_NAME Tamrivex-${TAMRIVEX_VERSION_TEXT}-win64)
    set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
    # Tamrivex-<version>-win64.zip.sha256 beside it, to publish with it: the
    # exe is unsigned, and README.txt tells how to check the zip against it,
    # by the names this build gives them.
    set(CPACK_PACKAGE_CHECKSUM SHA256)
    set(TAMRIVEX_ZIP_NAME ${CPACK_PACKAGE_FILE_NAME}.zip)
    # Windows line ends: Notepad before Windows 10 1809 shows LF-only text
    # as one line. (configure_file writes the host's, whatever the source has.)
    configure_file(${PROJECT_SOURCE_DIR}/resources/windows/README.txt.in
        ${PROJECT_BINARY_DIR}/README.txt @ONLY NEWLINE_STYLE CRLF)
    # What it is, how to start it and what it promises, in Japanese and English.
    # (It links no third-party code whose licence asks for a notice.)
    install(FILES ${PROJECT_BINARY_DIR}/README.txt DESTINATION .)
    # Made again with Info-ZIP's zip, with no owner recorded (NormaliseZip.cmake).
    find_program(TAMRIVEX_ZIP zip)
    if(TAMRIVEX_ZIP)
        set(CPACK_TAMRIVEX_ZIP ${TAMRIVEX_ZIP})
        set(CPACK_POST_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/NormaliseZip.cmake)
    else()
        message(STATUS "The ZIP will record who built it: Info-ZIP's zip is not installed")
    endif()
else()
    set(CPACK_GENERATOR DEB)
    set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
    set(CPACK_DEBIAN_PACKAGE_SECTION misc)
    set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
    set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
    # CPack gives the .deb's own members (debian-binary, control.tar.gz,
    # data.tar.gz) the modes the builder's umask left them; strip-nondeterminism,
    # as Debian's packaging runs it, sets them 0644, owned by root, dated at the commit.
    find_program(TAMRIVEX_STRIP_NONDETERMINISM strip-nondeterminism)
    if(TAMRIVEX_STRIP_NONDETERMINISM)
        set(CPACK_TAMRIVEX_STRIP_NONDETERMINISM ${TAMRIVEX_STRIP_NONDETERMINISM})
        set(CPACK_POST_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/NormaliseDeb.cmake)
    else()
        message(STATUS "The .deb will differ under another umask: strip-nondeterminism is not installed")
    endif()
    # The window prefers Japanese-only typefaces, so Han characters take their
    # Japanese forms in every locale.
    set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-ipaexfont-gothic | fonts-ipafont-gothic | fonts-noto-cjk")
    # Qt's Wayland plugin, as Debian's own Qt 6 programs recommend it: without
    # it the window opens on a Wayland desktop only through Xwayland.
    set(CPACK_DEBIAN_PACKAGE_RECOMMENDS qt6-wayland)
    # The synopsis comes from the summary; this is the long description, one
    # paragraph that apt wraps.
    string(CONCAT CPACK_PACKAGE_DESCRIPTION
        "Tamrivex reduces the date and hour at which it starts to a day stem and\n"
        "an hour stem of the traditional ten-stem cycle, and shows the fortune of\n"
        "that pair in one small window, in Japanese: how far a wish will be\n"
        "fulfilled, and the lucky numbers, person, direction, parts of the body\n"
        "and place. It reads no files, writes nothing and uses no network."
    )
endif()

include(CPack)
