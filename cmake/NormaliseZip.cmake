# Run by cpack once it has made the ZIP (CPACK_POST_BUILD_SCRIPTS). CPack's
# ZIP gives every entry its owner's uid and gid (an Info-ZIP Unix extra
# field) and the files' times. It is made again from the same staged files
# by Info-ZIP's zip -X, which writes no extra field: in name order, dated at
# the commit (SOURCE_DATE_EPOCH), in UTC (CPackProjectConfig.cmake sets both).
# The modes are install()'s own, 0644 and 0755, under any umask.
file(GLOB files RELATIVE ${CPACK_TEMPORARY_DIRECTORY} ${CPACK_TEMPORARY_DIRECTORY}/*)
list(SORT files)
if(DEFINED ENV{SOURCE_DATE_EPOCH})
    foreach(name IN LISTS files)
        execute_process(COMMAND touch -d @$ENV{SOURCE_DATE_EPOCH} ${CPACK_TEMPORARY_DIRECTORY}/${name}
            COMMAND_ERROR_IS_FATAL ANY)
    endforeach()
endif()
foreach(package IN LISTS CPACK_PACKAGE_FILES)
    file(REMOVE ${package})
    execute_process(COMMAND ${CPACK_TAMRIVEX_ZIP} -X -D -q ${package} ${files}
        WORKING_DIRECTORY ${CPACK_TEMPORARY_DIRECTORY} COMMAND_ERROR_IS_FATAL ANY)
endforeach()
