# The distribution: the folder setup installs from, and a zip of it, for this build's
# architecture. Not part of the default build; `cmake --build <dir> --target dist`.
set(DIST_FOLDER "${CMAKE_BINARY_DIR}/dist/Tarvolino")
set(DIST_ZIP "${CMAKE_BINARY_DIR}/dist/Tarvolino-${PROJECT_VERSION}-${CMAKE_SYSTEM_PROCESSOR}.zip")
file(GLOB_RECURSE DIST_HELP_PAGES CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/help/Tarvoln.help/*")
add_custom_command(
  OUTPUT "${DIST_ZIP}"
  COMMAND "${CMAKE_COMMAND}"
          "-DDIST_FOLDER=${DIST_FOLDER}" "-DZIP_FILE=${DIST_ZIP}"
          "-DTARVOLN_EXE=$<TARGET_FILE:tarvoln_exe>" "-DSETUP_EXE=$<TARGET_FILE:setup_exe>"
          "-DTRANSLATION=${CMAKE_SOURCE_DIR}/data/i18n.dat" "-DSOURCE_DIR=${CMAKE_SOURCE_DIR}"
          -P "${CMAKE_SOURCE_DIR}/cmake/assemble-dist.cmake"
  DEPENDS tarvoln_exe setup_exe "${CMAKE_SOURCE_DIR}/cmake/assemble-dist.cmake" "${CMAKE_SOURCE_DIR}/data/i18n.dat"
          "${CMAKE_SOURCE_DIR}/macros/Tarvolino-Word.bas" "${CMAKE_SOURCE_DIR}/macros/Tarvolino-Excel.bas"
          ${DIST_HELP_PAGES}
  COMMENT "Assembling the distribution in ${DIST_FOLDER}"
  VERBATIM)
add_custom_target(dist DEPENDS "${DIST_ZIP}")
