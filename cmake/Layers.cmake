# Each layer is one static library made of every source in its folder, so that adding
# a file never needs a CMake edit (and parallel work never collides on one list).
# A layer with no source yet is an interface library that only carries its links.
#
# Headers are included by their path from the repository root ("nfe/base/texto.h"),
# but the root itself is on no include path: every library gets an include root of its
# own in the build tree, holding one link to its own folder. A library sees its own
# headers and those of the libraries it links, so including a header of a library
# that is not linked fails to compile, and the build enforces the layer graph.

# Gives target an include root that exposes only the folder it is defined in.
function(queltra_include_root target scope)
  file(RELATIVE_PATH _rel ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  set(_root ${PROJECT_BINARY_DIR}/include/${target})
  get_filename_component(_parent ${_root}/${_rel} DIRECTORY)
  file(MAKE_DIRECTORY ${_parent})
  if(NOT EXISTS ${_root}/${_rel})
    if(CMAKE_HOST_WIN32)
      # A symbolic link needs administrator rights or developer mode on Windows; a
      # directory junction does the same here and needs neither.
      file(TO_NATIVE_PATH ${_root}/${_rel} _juncao)
      file(TO_NATIVE_PATH ${CMAKE_CURRENT_SOURCE_DIR} _alvo)
      execute_process(COMMAND cmd /c mklink /J "${_juncao}" "${_alvo}" OUTPUT_QUIET
                      RESULT_VARIABLE _falhou)
      if(_falhou)
        message(FATAL_ERROR "could not create the junction ${_juncao}")
      endif()
    else()
      file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR} ${_root}/${_rel} SYMBOLIC)
    endif()
  endif()
  target_include_directories(${target} ${scope} ${_root})
endfunction()

# queltra_layer(<name> [LINKS <targets>...] [EXCLUDE <files>...])
function(queltra_layer name)
  cmake_parse_arguments(ARG "" "" "LINKS;EXCLUDE" ${ARGN})
  file(GLOB _sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  foreach(_excluded IN LISTS ARG_EXCLUDE)
    list(REMOVE_ITEM _sources ${CMAKE_CURRENT_SOURCE_DIR}/${_excluded})
  endforeach()
  if(_sources)
    add_library(${name} STATIC ${_sources})
    queltra_include_root(${name} PUBLIC)
    target_link_libraries(${name} PUBLIC ${ARG_LINKS})
  else()
    add_library(${name} INTERFACE)
    queltra_include_root(${name} INTERFACE)
    target_link_libraries(${name} INTERFACE ${ARG_LINKS})
  endif()
endfunction()

# queltra_group(<name> <libraries>...): one name for a folder of sub-libraries, for
# the programs that use the whole of it.
function(queltra_group name)
  add_library(${name} INTERFACE)
  target_link_libraries(${name} INTERFACE ${ARGN})
endfunction()
