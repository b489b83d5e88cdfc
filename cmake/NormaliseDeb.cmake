# Run by cpack once it has made the .deb (CPACK_POST_BUILD_SCRIPTS): the ar
# headers of its members made the same under any umask and by any user. The
# archives inside are CPack's own, already so. (Its ar normaliser is off
# unless asked for.)
if(DEFINED ENV{SOURCE_DATE_EPOCH})
    set(timestamp --timestamp $ENV{SOURCE_DATE_EPOCH})
endif()
foreach(package IN LISTS CPACK_PACKAGE_FILES)
    execute_process(COMMAND ${CPACK_TAMRIVEX_STRIP_NONDETERMINISM} --normalizers +ar --type ar ${timestamp}
            ${package}
        COMMAND_ERROR_IS_FATAL ANY)
endforeach()
