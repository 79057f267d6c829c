# cmake -DOUT=... -DSKIN=... -DABOUT=... -DART=... -DGEN_COMMON=... -DGEN_BUILD=... -P AssembleDataFolder.cmake
# Makes a plug-in's data folder afresh: the build's factory skin as "Skins/default.xml" with the art beside it, the
# About skin, then whatever the generated-content targets left in the common and the build's folders (absent
# folders are skipped: those targets may not be part of this build).
file(REMOVE_RECURSE "${OUT}")
file(MAKE_DIRECTORY "${OUT}/Skins" "${OUT}/About")
configure_file("${SKIN}" "${OUT}/Skins/default.xml" COPYONLY)
file(COPY "${ABOUT}/" DESTINATION "${OUT}/About")
if(ART AND IS_DIRECTORY "${ART}")
  file(COPY "${ART}" DESTINATION "${OUT}/Skins")
  # The About skin's own button: a skin reads files of its own folder only.
  file(COPY "${ART}" DESTINATION "${OUT}/About" FILES_MATCHING PATTERN "button_ok*.png")
endif()
foreach(generated IN ITEMS "${GEN_COMMON}" "${GEN_BUILD}")
  if(generated AND IS_DIRECTORY "${generated}")
    file(COPY "${generated}/" DESTINATION "${OUT}")
  endif()
endforeach()
