# The course's players (src/shared/players/player_frame.h): each is a static library of its logic
# and a thin main, installed into the course's SRC/ as <Name>.lge with its resource bundle beside.
#
#   kld_add_player(<Name> LIBRARY <library> SOURCES <main.cpp>... LIST <file.list>...
#                  [CHECK_HEADER <names header> CHECK_NAMESPACE <namespace>])
#
# adds the program <Name> (file <Name>.lge), links it with the library, makes its bundle <Name>.rcc
# from the content lists (kld_add_content, cmake/KldContent.cmake) and installs both into
# KLD_PROGRAM_DIR. With CHECK_HEADER and CHECK_NAMESPACE, a content check test fails when a name
# that the player's code asks for (<namespace>::askedNames()) is not among its resources.

include_guard(GLOBAL)

function(kld_add_player name)
  cmake_parse_arguments(ARG "" "LIBRARY;CHECK_HEADER;CHECK_NAMESPACE" "SOURCES;LIST" ${ARGN})
  if(NOT ARG_LIBRARY OR NOT ARG_SOURCES OR NOT ARG_LIST)
    message(FATAL_ERROR "kld_add_player(${name}): give LIBRARY, SOURCES and LIST")
  endif()
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBRARY})
  set_target_properties(${name} PROPERTIES SUFFIX ".lge")
  install(TARGETS ${name} RUNTIME DESTINATION ${KLD_PROGRAM_DIR})
  kld_add_content(${name} LIST ${ARG_LIST})
  if(ARG_CHECK_HEADER)
    kld_add_content_check(${name} HEADER ${ARG_CHECK_HEADER} NAMESPACE ${ARG_CHECK_NAMESPACE}
      LIBS ${ARG_LIBRARY})
  endif()
endfunction()
