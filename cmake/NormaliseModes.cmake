# Run by cpack once it has installed into its staging folder and before it
# packs (CPACK_PRE_BUILD_SCRIPTS): every folder there 0755 under any umask.
# CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS covers only the folders that
# installing makes; cpack makes the staging folder and its first parents
# (usr/, usr/share/ …) itself, with the builder's umask. Files keep the modes
# install() gives them, 0644 and 0755 whatever the umask.
file(GLOB_RECURSE staged LIST_DIRECTORIES true "${CPACK_TEMPORARY_DIRECTORY}/*")
foreach(path IN ITEMS "${CPACK_TEMPORARY_DIRECTORY}" ${staged})
    if(IS_DIRECTORY "${path}" AND NOT IS_SYMLINK "${path}")
        file(CHMOD "${path}" PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE
            GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
    endif()
endforeach()
