# One static library per layer of src/, each linking only the layers it may use.
#
# A layer's headers are offered through an include folder of its own below the build
# folder (a link named after the layer), never through src/ as a whole. A library sees the
# folders of the layers it links and nothing else, so an include from a layer it may not use
# is a compile error, not a surprise at link time.

set(TARVOLINO_LAYER_INCLUDES "${CMAKE_BINARY_DIR}/layer-include")

# tarvolino_layer(<name> FOLDER <folder under src> [SOURCES_FROM <folders>] [USES <targets>])
# Builds tarvolino_<name> from the .cpp files of the folders (the layer's own folder by
# default) and offers the layer's folder as "<folder>/...".
function(tarvolino_layer name)
  cmake_parse_arguments(LAYER "" "FOLDER" "SOURCES_FROM;USES" ${ARGN})
  if(NOT LAYER_SOURCES_FROM)
    set(LAYER_SOURCES_FROM "${LAYER_FOLDER}")
  endif()
  set(sources)
  foreach(folder IN LISTS LAYER_SOURCES_FROM)
    file(GLOB folder_sources CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/src/${folder}/*.cpp")
    list(APPEND sources ${folder_sources})
  endforeach()
  add_library(tarvolino_${name} STATIC ${sources})
  target_compile_options(tarvolino_${name} PRIVATE ${TARVOLINO_WARNINGS})
  target_link_libraries(tarvolino_${name} PUBLIC ${LAYER_USES})
  tarvolino_offer_folder(tarvolino_${name} "${name}" "${LAYER_FOLDER}")
endfunction()

# Offers src/<folder> to <target> and its users as "<folder>/...".
function(tarvolino_offer_folder target root folder)
  set(include_root "${TARVOLINO_LAYER_INCLUDES}/${root}")
  get_filename_component(link "${include_root}/${folder}" ABSOLUTE)
  get_filename_component(link_parent "${link}" DIRECTORY)
  file(MAKE_DIRECTORY "${link_parent}")
  file(CREATE_LINK "${CMAKE_SOURCE_DIR}/src/${folder}" "${link}" SYMBOLIC)
  target_include_directories(${target} PUBLIC "${include_root}")
endfunction()

# Offers only the headers directly in src/<folder> (not its subfolders) as "<folder>/...":
# the platform's interfaces without the backends that stand behind them.
function(tarvolino_offer_headers target root folder)
  set(include_root "${TARVOLINO_LAYER_INCLUDES}/${root}")
  file(GLOB headers CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/src/${folder}/*.h")
  file(REMOVE_RECURSE "${include_root}/${folder}")
  file(MAKE_DIRECTORY "${include_root}/${folder}")
  foreach(header IN LISTS headers)
    get_filename_component(header_name "${header}" NAME)
    file(CREATE_LINK "${header}" "${include_root}/${folder}/${header_name}" SYMBOLIC)
  endforeach()
  target_include_directories(${target} PUBLIC "${include_root}")
endfunction()
