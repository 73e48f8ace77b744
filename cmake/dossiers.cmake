# Run by cmake --install before any file is copied: creates the directories that the suite
# installs into, each 0755. Made by the copies themselves they would take the installer's
# umask, and under umask 077 no other user could reach the programs or the score file that
# Challenger reads as any user. (CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS does not do this:
# the directories it makes are still masked by the umask.)
foreach(dossier IN LISTS dossiers_installes)
  if(NOT IS_ABSOLUTE "${dossier}")
    set(dossier "${CMAKE_INSTALL_PREFIX}/${dossier}")
  endif()
  set(chemin "$ENV{DESTDIR}")
  string(REPLACE "/" ";" parties "${dossier}")
  foreach(partie IN LISTS parties)
    if(partie STREQUAL "")
      continue()
    endif()
    string(APPEND chemin "/${partie}")
    if(NOT IS_DIRECTORY "${chemin}")
      file(MAKE_DIRECTORY "${chemin}")
      file(CHMOD "${chemin}" PERMISSIONS
        OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
    endif()
  endforeach()
endforeach()
