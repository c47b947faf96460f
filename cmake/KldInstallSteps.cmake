# The steps `cmake --install` runs for the course folder: writing the menu entries with the
# programs' absolute paths, linking them into the user's menu folders, building the data file with
# its installation settings, and marking the folder. The install rules of cmake/KldDesktop.cmake and
# cmake/KldCourseFolder.cmake call these; the escaping helpers are used at configure time too.
include_guard(GLOBAL)

set(KLD_INSTALL_STEPS "${CMAKE_CURRENT_LIST_FILE}")
# Stand-ins for the course folder in an entry until the course is installed: inside Exec's
# quotes, and as a plain path (TryExec).
set(KLD_DESKTOP_COURSE_TOKEN "@KLD_EXEC_COURSE@")
set(KLD_DESKTOP_COURSE_PATH_TOKEN "@KLD_COURSE_PATH@")
# The marker that names an installed course folder (src/platform/course_marker.h reads it).
set(KLD_COURSE_MARKER ".kld-course")

# --- Escaping for desktop entries -------------------------------------------------------------

# A value of type string or localestring: backslashes doubled.
function(_kld_desktop_localestring out text)
  if(text MATCHES "[\n\r\t]")
    message(FATAL_ERROR "A desktop entry's text has no line breaks or tabs: ${text}")
  endif()
  string(REPLACE "\\" "\\\\" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

# Text that goes inside an Exec argument's double quotes: ", `, $ and \ get a backslash, % is
# doubled, and then the value's own escaping doubles every backslash.
function(_kld_desktop_quoted_text out text)
  string(REPLACE "\\" "\\\\" text "${text}")
  string(REPLACE "\"" "\\\"" text "${text}")
  string(REPLACE "`" "\\`" text "${text}")
  string(REPLACE "$" "\\$" text "${text}")
  string(REPLACE "%" "%%" text "${text}")
  string(REPLACE "\\" "\\\\" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

# An Exec value: the program of the course folder (its path already safe inside quotes) started
# with KLD_COURSE_DIR naming that folder, so that it finds its course wherever it was installed,
# and each argument quoted on its own.
function(_kld_desktop_command out program)
  set(command "env \"KLD_COURSE_DIR=${KLD_DESKTOP_COURSE_TOKEN}\" \"${program}\"")
  foreach(argument IN LISTS ARGN)
    if(argument MATCHES "[\n\r\t]")
      message(FATAL_ERROR "A menu entry's argument has no line breaks or tabs: ${argument}")
    endif()
    _kld_desktop_quoted_text(argument "${argument}")
    string(APPEND command " \"${argument}\"")
  endforeach()
  set(${out} "${command}" PARENT_SCOPE)
endfunction()

# --- Install time -----------------------------------------------------------------------------

# The course folder as installed into now (with DESTDIR), and as the programs will see it.
function(_kld_install_folders staged final)
  set(prefix "${CMAKE_INSTALL_PREFIX}")
  if(prefix STREQUAL "")
    set(prefix "/")   # `--prefix /` arrives without its slash: the root, not the working folder
  endif()
  get_filename_component(prefix "${prefix}" ABSOLUTE)
  if(NOT "$ENV{DESTDIR}" STREQUAL "")
    set(${staged} "$ENV{DESTDIR}${prefix}" PARENT_SCOPE)
    set(${final} "${prefix}" PARENT_SCOPE)
  else()
    file(REAL_PATH "${prefix}" prefix)
    set(${staged} "${prefix}" PARENT_SCOPE)
    set(${final} "${prefix}" PARENT_SCOPE)
  endif()
endfunction()

# Writes one entry with the programs' folder filled in, and remembers it for the links.
function(_kld_desktop_install_entry template id applications_dir icon)
  _kld_install_folders(staged final)
  if(final MATCHES "[\n\r\t;]")
    message(WARNING "The course folder's path holds a line break, tab or ';': no menu entry ${id}")
    return()
  endif()
  _kld_desktop_quoted_text(exec_course "${final}")
  _kld_desktop_localestring(course_path "${final}")
  file(READ "${template}" text)
  string(REPLACE "${KLD_DESKTOP_COURSE_TOKEN}" "${exec_course}" text "${text}")
  string(REPLACE "${KLD_DESKTOP_COURSE_PATH_TOKEN}" "${course_path}" text "${text}")
  set(entry "${staged}/${applications_dir}/${id}.desktop")
  message(STATUS "Installing: ${entry}")
  file(REMOVE "${entry}")
  file(WRITE "${entry}" "${text}")
  set_property(GLOBAL APPEND PROPERTY KLD_DESKTOP_INSTALLED_ENTRIES "${final}/${applications_dir}/${id}.desktop")
  set_property(GLOBAL APPEND PROPERTY KLD_DESKTOP_INSTALLED_ICONS "${final}/${icon}")
endfunction()

# A symbolic link at `link` to `original`; an existing link is replaced, any other file kept.
function(_kld_desktop_link original link)
  get_filename_component(folder "${link}" DIRECTORY)
  file(MAKE_DIRECTORY "${folder}")
  if(IS_SYMLINK "${link}")
    file(REMOVE "${link}")
  elseif(EXISTS "${link}")
    message(WARNING "${link} is no link: left as it is")
    return()
  endif()
  file(CREATE_LINK "${original}" "${link}" SYMBOLIC RESULT result)
  if(NOT result EQUAL 0)
    message(WARNING "Cannot link ${link}: ${result}")
    return()
  endif()
  message(STATUS "Linking: ${link} -> ${original}")
endfunction()

# Links the entries and icons written by this installation into the user's menu folders.
function(_kld_desktop_link_installed)
  if(NOT "$ENV{DESTDIR}" STREQUAL "")
    message(STATUS "Staged installation: no links in the menu folders")
    return()
  endif()
  set(data_home "$ENV{XDG_DATA_HOME}")
  if(NOT IS_ABSOLUTE "${data_home}")
    if("$ENV{HOME}" STREQUAL "")
      message(WARNING "Neither XDG_DATA_HOME nor HOME is set: no links in the menu folders")
      return()
    endif()
    set(data_home "$ENV{HOME}/.local/share")
  endif()
  get_property(entries GLOBAL PROPERTY KLD_DESKTOP_INSTALLED_ENTRIES)
  get_property(icons GLOBAL PROPERTY KLD_DESKTOP_INSTALLED_ICONS)
  list(REMOVE_DUPLICATES icons)
  foreach(entry IN LISTS entries)
    get_filename_component(name "${entry}" NAME)
    _kld_desktop_link("${entry}" "${data_home}/applications/${name}")
  endforeach()
  foreach(icon IN LISTS icons)
    # .../share/icons/hicolor/<size>/apps/<name>.png: the same place under the user's icons.
    string(REGEX MATCH "icons/hicolor/[^/]+/apps/[^/]+$" place "${icon}")
    _kld_desktop_link("${icon}" "${data_home}/${place}")
  endforeach()
endfunction()

# The data file (built when there is none; its password, newly made, goes to the installation
# settings) and the marker naming the folder.
function(_kld_install_course_folder makedata data_dir program_dir)
  _kld_install_folders(staged final)
  if("$ENV{DESTDIR}" STREQUAL "")
    if(NOT EXISTS "${staged}/${program_dir}/KLDSDS.lge")
      message(STATUS "Building the data file: ${staged}/${program_dir}/KLDSDS.lge")
      # The test overrides of the environment have no say in an installation.
      execute_process(
        COMMAND "${CMAKE_COMMAND}" -E env --unset=KLD_DATA_PASSWORD --unset=KLD_COURSE_DIR
                "${makedata}" --course "${staged}" --data "${data_dir}"
        RESULT_VARIABLE result OUTPUT_QUIET)
      if(NOT result EQUAL 0)
        message(FATAL_ERROR "The data file could not be built (${result})")
      endif()
    endif()
  else()
    message(STATUS "Staged installation: the data file is built at the first installation in place")
  endif()

  if(final MATCHES "[\n\r]")
    message(FATAL_ERROR "The course folder's path holds a line break: ${final}")
  endif()
  set(marker "${staged}/${KLD_COURSE_MARKER}")
  message(STATUS "Installing: ${marker}")
  file(REMOVE "${marker}")
  file(WRITE "${marker}" "${final}\n")
  _kld_close_course_folders("${staged}")
endfunction()

# The folders were made with the installer's umask: under a permissive one (002) the group may
# write in them, and every program refuses such a course. Nobody but the owner may write in any
# folder of the course, whatever the umask; what else a folder allows stays (the course folder
# itself may be the owner's alone). Links are not followed.
function(_kld_close_course_folders staged)
  execute_process(
    COMMAND find "${staged}" -type d -perm /022 -exec chmod go-w {} +
    RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "The course's folders could not be closed to other users (${result})")
  endif()
endfunction()
