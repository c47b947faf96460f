# The course folder's guard and manifest, at install time.
#
# An installation goes only into a folder that is new, empty or already this course's (its marker
# names it), and never into "/", a system folder, the user's home folder or a folder that holds
# it: the uninstaller removes what the course put into its folder, and the folder with it once it
# is empty, so the folder must not be anybody else's. The check runs as the installation's first
# step (cmake/KldCourseManifest.cmake); scripts/run.sh runs it on its own before it makes the
# folder:
#
#   cmake -DKLD_COURSE_FOLDER=<folder> -P cmake/KldCourseGuard.cmake
#
# The manifest ".kld-manifest" lists the course's own (src/Remover/course_contents.h reads it): the
# rules of the run-time files and of the installed layout, then every file installed. It is
# written, marked "installing", with the marker before anything else is installed, so that an
# installation that stops part-way leaves a folder that is this course's; the last step completes
# it. A later installation adds its files to those already listed.
include_guard(GLOBAL)
cmake_policy(VERSION 3.25)   # an install script or -P runs with no project's policies

set(_KLD_GUARD_MARKER ".kld-course")
set(_KLD_GUARD_MANIFEST ".kld-manifest")

# The folders no course goes into, "/" and the user's home aside, and those whose every folder is
# as much the system's.
set(_KLD_GUARD_SYSTEM_PARENTS "/" "/usr" "/usr/local" "/var" "/etc")

# Sets `out` to why the course may not be installed into the folder (`staged` is where the files
# go now, `final` where the programs will see it, both absolute); empty when it may.
function(kld_course_folder_refusal out staged final)
  set(${out} "" PARENT_SCOPE)
  get_filename_component(parent "${final}" DIRECTORY)
  if(final STREQUAL "/" OR parent IN_LIST _KLD_GUARD_SYSTEM_PARENTS)
    set(${out} "it is a folder of the system" PARENT_SCOPE)
    return()
  endif()
  foreach(home IN ITEMS "$ENV{HOME}")
    if(NOT IS_ABSOLUTE "${home}")
      continue()
    endif()
    file(REAL_PATH "${home}" real_home)
    foreach(candidate IN ITEMS "${home}" "${real_home}")
      string(REGEX REPLACE "/+$" "" candidate "${candidate}")
      string(FIND "${candidate}/" "${final}/" at)
      if(at EQUAL 0)
        set(${out} "it is your home folder or holds it" PARENT_SCOPE)
        return()
      endif()
    endforeach()
  endforeach()
  if(NOT EXISTS "${staged}")
    return()
  endif()
  if(NOT IS_DIRECTORY "${staged}")
    set(${out} "it is not a folder" PARENT_SCOPE)
    return()
  endif()
  file(GLOB entries LIST_DIRECTORIES true "${staged}/*" "${staged}/.*")
  if(NOT entries)
    return()
  endif()
  set(marker "${staged}/${_KLD_GUARD_MARKER}")
  if(EXISTS "${marker}" AND NOT IS_SYMLINK "${marker}" AND NOT IS_DIRECTORY "${marker}")
    file(READ "${marker}" named)
    if(named STREQUAL "${final}\n")
      return()   # this course's folder: installed again
    endif()
  endif()
  set(names "")
  foreach(entry IN LISTS entries)
    get_filename_component(name "${entry}" NAME)
    list(APPEND names "${name}")
  endforeach()
  list(SORT names)
  list(LENGTH names count)
  if(count GREATER 5)
    list(SUBLIST names 0 5 names)
    list(APPEND names "...")
  endif()
  list(JOIN names ", " shown)
  set(${out} "it is not empty and not a course folder: it holds ${shown}" PARENT_SCOPE)
endfunction()

# Stops the installation when the course may not go into the folder.
function(kld_course_folder_check staged final)
  kld_course_folder_refusal(reason "${staged}" "${final}")
  if(reason)
    message(FATAL_ERROR "The course cannot be installed into ${final}: ${reason}. "
                        "Nothing was installed. Choose a new or empty folder.")
  endif()
endfunction()

# The files an earlier installation listed in the folder's manifest.
function(_kld_course_manifest_files out staged)
  set(files "")
  set(manifest "${staged}/${_KLD_GUARD_MANIFEST}")
  if(EXISTS "${manifest}" AND NOT IS_SYMLINK "${manifest}")
    file(STRINGS "${manifest}" lines REGEX "^file ")
    foreach(line IN LISTS lines)
      string(SUBSTRING "${line}" 5 -1 path)
      list(APPEND files "${path}")
    endforeach()
  endif()
  set(${out} "${files}" PARENT_SCOPE)
endfunction()

function(_kld_course_write_manifest staged state rules files)
  set(text "# The course's own in this folder: written by its installation, read by its uninstaller.\n")
  string(APPEND text "state ${state}\n")
  foreach(rule IN LISTS rules)
    string(APPEND text "rule ${rule}\n")
  endforeach()
  list(REMOVE_DUPLICATES files)
  list(SORT files)
  foreach(path IN LISTS files)
    string(APPEND text "file ${path}\n")
  endforeach()
  set(manifest "${staged}/${_KLD_GUARD_MANIFEST}")
  file(WRITE "${manifest}.new" "${text}")
  file(RENAME "${manifest}.new" "${manifest}")
endfunction()

# The installation's first step: the check, then the manifest marked "installing" and the marker.
function(kld_course_install_begin staged final rules)
  kld_course_folder_check("${staged}" "${final}")
  file(MAKE_DIRECTORY "${staged}")
  _kld_course_manifest_files(files "${staged}")
  message(STATUS "Installing: ${staged}/${_KLD_GUARD_MANIFEST}")
  _kld_course_write_manifest("${staged}" installing "${rules}" "${files}")
  set(marker "${staged}/${_KLD_GUARD_MARKER}")
  if(IS_SYMLINK "${marker}" OR IS_DIRECTORY "${marker}")
    message(FATAL_ERROR "${marker} is no course marker")
  endif()
  file(WRITE "${marker}" "${final}\n")
endfunction()

# The last step: the manifest completed with every file installed (`installed`: absolute paths
# under one of the `prefixes`, the folder as named and as installed into).
function(kld_course_install_end staged rules installed prefixes)
  _kld_course_manifest_files(files "${staged}")
  list(APPEND files "${_KLD_GUARD_MARKER}" "${_KLD_GUARD_MANIFEST}")
  foreach(path IN LISTS installed)
    foreach(prefix IN LISTS prefixes)
      string(FIND "${path}" "${prefix}/" at)
      if(at EQUAL 0)
        string(LENGTH "${prefix}/" length)
        string(SUBSTRING "${path}" ${length} -1 relative)
        list(APPEND files "${relative}")
        break()
      endif()
    endforeach()
  endforeach()
  _kld_course_write_manifest("${staged}" complete "${rules}" "${files}")
endfunction()

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  if(NOT KLD_COURSE_FOLDER)
    message(FATAL_ERROR "Give the course folder: -DKLD_COURSE_FOLDER=<folder>")
  endif()
  get_filename_component(folder "${KLD_COURSE_FOLDER}" ABSOLUTE)
  file(REAL_PATH "${folder}" folder)
  kld_course_folder_check("${folder}" "${folder}")
endif()
