# Assembles the folder setup installs from and a zip of it (cmake -P, from the dist target).
#   -DDIST_FOLDER=...  the folder to (re)make
#   -DZIP_FILE=...     the zip to write beside it (holds the folder by its name)
#   -DTARVOLN_EXE=... -DSETUP_EXE=... -DTRANSLATION=...  the built programs and i18n.dat
#   -DSOURCE_DIR=...   the source tree (help pages, macros)
foreach(var DIST_FOLDER ZIP_FILE TARVOLN_EXE SETUP_EXE TRANSLATION SOURCE_DIR)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "assemble-dist: ${var} is not set")
  endif()
endforeach()

# Start from nothing, so a file dropped from the distribution does not linger in it.
file(REMOVE_RECURSE "${DIST_FOLDER}" "${ZIP_FILE}")
file(MAKE_DIRECTORY "${DIST_FOLDER}")

# The names the installer's file table uses.
file(COPY_FILE "${TARVOLN_EXE}" "${DIST_FOLDER}/Tarvoln.EXE")
file(COPY_FILE "${SETUP_EXE}" "${DIST_FOLDER}/SETUP.EXE")
file(COPY_FILE "${TRANSLATION}" "${DIST_FOLDER}/I18N.DAT")
foreach(macro Tarvolino-Word.bas Tarvolino-Excel.bas)
  file(COPY_FILE "${SOURCE_DIR}/macros/${macro}" "${DIST_FOLDER}/${macro}")
endforeach()
file(COPY "${SOURCE_DIR}/help/Tarvoln.help" DESTINATION "${DIST_FOLDER}")
if(NOT EXISTS "${DIST_FOLDER}/Tarvoln.help/index.html")
  message(FATAL_ERROR "assemble-dist: the help has no contents page")
endif()

get_filename_component(parent "${DIST_FOLDER}" DIRECTORY)
get_filename_component(folder "${DIST_FOLDER}" NAME)
execute_process(
  COMMAND "${CMAKE_COMMAND}" -E tar cf "${ZIP_FILE}" --format=zip -- "${folder}"
  WORKING_DIRECTORY "${parent}"
  RESULT_VARIABLE zipped)
if(NOT zipped EQUAL 0)
  message(FATAL_ERROR "assemble-dist: the zip was not written")
endif()
