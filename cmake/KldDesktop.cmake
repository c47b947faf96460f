# Menu entries of the course's programs: a freedesktop desktop entry (and its icon) for each program
# that people start from the desktop's menu. Players and helper programs get none.
#
#   kld_add_desktop_entry(<target>
#       NAME <English name> [NAME_ES <Spanish name>]
#       [COMMENT <English text>] [COMMENT_ES <Spanish text>]
#       [ARGUMENTS <argument>...]                  the command line the menu starts it with
#       [ICON <png file> | ICON_PICTURE <content target> <NAME>]
#       [ACTION <id> <name> <argument>]...         further ways to start it, three values each
#       [ID <entry id>])
#
# <target> is a program installed in KLD_PROGRAM_DIR; the entry starts it by its absolute installed
# path with the ARGUMENTS (each passed as one argument, whatever it holds), and with KLD_COURSE_DIR
# naming the course folder it was installed into (through env), so that a course installed
# anywhere finds its own folder. The icon is a PNG file,
# or a picture of a program's content list (kld_add_content), named as in that list; without either
# the entry shows the course's icon (KLD_ICON of the main program's content). ID names the entry's file
# (<id>.desktop) and defaults to kld-course-<target in lower case>. An ACTION appears in the menu as
# a further item of the entry (its Name shown as given) and starts the program with its argument.
# Examples:
#
#   kld_add_desktop_entry(KLD NAME "The Quorvin Method" NAME_ES "El Método Quorvin")
#   kld_add_desktop_entry(Remover NAME "Remove The Quorvin Method" NAME_ES "Quitar El Método Quorvin")
#   kld_add_desktop_entry(KLDI NAME "Using The Quorvin Method" ARGUMENTS Instructions
#                         ACTION spanish "Cómo usar El Método Quorvin" Instructions_S)
#
# Where the files go. `cmake --install` writes each entry into the course folder, as
# <prefix>/share/applications/<id>.desktop, and its icon as
# <prefix>/share/icons/hicolor/256x256/apps/<icon>.png. The user's menu folders get symbolic links to
# them only: $XDG_DATA_HOME/applications/<id>.desktop and
# $XDG_DATA_HOME/icons/hicolor/256x256/apps/<icon>.png ($XDG_DATA_HOME defaults to ~/.local/share).
# Removing the course folder therefore leaves only dangling links, which menus pass over. The links
# are made by kld_install_desktop_links(), which the top level calls once, after every program's
# install rules (through kld_install_course_folder(), cmake/KldCourseFolder.cmake); an existing file
# that is not a link is never replaced, and a staged install (DESTDIR set) makes no links.
include_guard(GLOBAL)
include("${CMAKE_CURRENT_LIST_DIR}/KldInstallSteps.cmake")

set(KLD_DESKTOP_ICON_DIR "${CMAKE_INSTALL_DATADIR}/icons/hicolor/256x256/apps")
set(KLD_DESKTOP_COURSE_ICON kld-course)

function(kld_add_desktop_entry target)
  cmake_parse_arguments(ARG "" "NAME;NAME_ES;COMMENT;COMMENT_ES;ICON;ID"
                        "ARGUMENTS;ICON_PICTURE;ACTION" ${ARGN})
  if(NOT TARGET ${target})
    message(FATAL_ERROR "kld_add_desktop_entry: ${target} is not a target")
  endif()
  if(NOT ARG_NAME)
    message(FATAL_ERROR "kld_add_desktop_entry(${target}): give its NAME")
  endif()
  if(ARG_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "kld_add_desktop_entry(${target}): unknown arguments ${ARG_UNPARSED_ARGUMENTS}")
  endif()
  set(id "${ARG_ID}")
  if(NOT id)
    string(TOLOWER "kld-course-${target}" id)
  endif()
  if(NOT id MATCHES "^[A-Za-z0-9._-]+$")
    message(FATAL_ERROR "kld_add_desktop_entry(${target}): the ID '${id}' is no plain file name")
  endif()

  # The icon: a file of its own (installed as <id>.png), or the course's icon (installed once).
  if(ARG_ICON AND ARG_ICON_PICTURE)
    message(FATAL_ERROR "kld_add_desktop_entry(${target}): give ICON or ICON_PICTURE, not both")
  endif()
  if(ARG_ICON)
    get_filename_component(icon_file "${ARG_ICON}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
    set(icon_name "${id}")
  elseif(ARG_ICON_PICTURE)
    list(LENGTH ARG_ICON_PICTURE count)
    if(NOT count EQUAL 2)
      message(FATAL_ERROR "kld_add_desktop_entry(${target}): ICON_PICTURE <content target> <NAME>")
    endif()
    list(GET ARG_ICON_PICTURE 0 picture_target)
    list(GET ARG_ICON_PICTURE 1 picture_name)
    kld_content_item_file(${picture_target} "${picture_name}" icon_file)
    set(icon_name "${id}")
  else()
    set(icon_name "${KLD_DESKTOP_COURSE_ICON}")   # installed by kld_install_course_folder()
  endif()
  set(icon_dir "${KLD_DESKTOP_ICON_DIR}")
  if(DEFINED icon_file)
    install(FILES "${icon_file}" DESTINATION "${icon_dir}" RENAME "${icon_name}.png")
  endif()

  # The entry, all but the course folder: that is known when the course is installed.
  _kld_desktop_quoted_text(program_dir "${KLD_PROGRAM_DIR}")
  set(program "${KLD_DESKTOP_COURSE_TOKEN}/${program_dir}/$<TARGET_FILE_NAME:${target}>")
  _kld_desktop_command(command "${program}" ${ARG_ARGUMENTS})
  set(text "[Desktop Entry]\nType=Application\nVersion=1.4\n")
  _kld_desktop_localestring(name "${ARG_NAME}")
  string(APPEND text "Name=${name}\n")
  if(ARG_NAME_ES)
    _kld_desktop_localestring(name "${ARG_NAME_ES}")
    string(APPEND text "Name[es]=${name}\n")
  endif()
  if(ARG_COMMENT)
    _kld_desktop_localestring(comment "${ARG_COMMENT}")
    string(APPEND text "Comment=${comment}\n")
  endif()
  if(ARG_COMMENT_ES)
    _kld_desktop_localestring(comment "${ARG_COMMENT_ES}")
    string(APPEND text "Comment[es]=${comment}\n")
  endif()
  string(APPEND text "Exec=${command}\nTryExec=${KLD_DESKTOP_COURSE_PATH_TOKEN}/${KLD_PROGRAM_DIR}/$<TARGET_FILE_NAME:${target}>\n"
                     "Icon=${icon_name}\nTerminal=false\nCategories=Education;Languages;\n")

  list(LENGTH ARG_ACTION action_values)
  math(EXPR action_count "${action_values} / 3")
  math(EXPR rest "${action_values} % 3")
  if(NOT rest EQUAL 0)
    message(FATAL_ERROR "kld_add_desktop_entry(${target}): ACTION takes <id> <name> <argument>")
  endif()
  set(action_ids "")
  set(action_text "")
  if(action_count GREATER 0)
    math(EXPR last "${action_count} - 1")
    foreach(i RANGE ${last})
      math(EXPR at "${i} * 3")
      list(GET ARG_ACTION ${at} action_id)
      math(EXPR at "${at} + 1")
      list(GET ARG_ACTION ${at} action_name)
      math(EXPR at "${at} + 1")
      list(GET ARG_ACTION ${at} action_argument)
      if(NOT action_id MATCHES "^[A-Za-z0-9-]+$")
        message(FATAL_ERROR "kld_add_desktop_entry(${target}): the action id '${action_id}' may hold letters, digits and '-' only")
      endif()
      _kld_desktop_localestring(action_name "${action_name}")
      _kld_desktop_command(action_command "${program}" "${action_argument}")
      string(APPEND action_ids "${action_id};")
      string(APPEND action_text "\n[Desktop Action ${action_id}]\nName=${action_name}\nExec=${action_command}\n")
    endforeach()
    string(APPEND text "Actions=${action_ids}\n")
  endif()
  string(APPEND text "${action_text}")

  set_property(GLOBAL APPEND PROPERTY KLD_COURSE_LAYOUT "${CMAKE_INSTALL_DATADIR}/applications/${id}.desktop"
               "${icon_dir}/${icon_name}.png")
  set(template "${CMAKE_BINARY_DIR}/desktop/${id}.desktop.in")
  file(GENERATE OUTPUT "${template}" CONTENT "${text}")
  install(CODE "include(\"${KLD_INSTALL_STEPS}\")
_kld_desktop_install_entry(\"${template}\" \"${id}\" \"${CMAKE_INSTALL_DATADIR}/applications\" \"${icon_dir}/${icon_name}.png\")")
endfunction()

# Links the entries and icons that this installation wrote into the user's menu folders. Called
# once, after every program's install rules.
function(kld_install_desktop_links)
  install(CODE "include(\"${KLD_INSTALL_STEPS}\")
_kld_desktop_link_installed()")
endfunction()
