# The course's own in its folder, by rule and by name, for the installation's manifest and for the
# uninstaller (cmake/KldCourseGuard.cmake writes the manifest; src/Remover/course_contents.h reads
# it and holds the same rules for a folder without one).
#
#   kld_install_course_guard()      first, before any other install rule: the folder's check, the
#                                   manifest marked "installing" and the marker
#   kld_install_course_manifest()   last: the manifest completed with every file installed, and
#                                   this build's rules written for the uninstaller
include_guard(GLOBAL)
include("${CMAKE_CURRENT_LIST_DIR}/KldInstallSteps.cmake")

set(KLD_COURSE_GUARD "${CMAKE_CURRENT_LIST_DIR}/KldCourseGuard.cmake")
set(KLD_COURSE_RULES_FILE "${CMAKE_BINARY_DIR}/kld_course_rules.cmake")
set(KLD_COURSE_RULES_INCLUDE_DIR "${CMAKE_BINARY_DIR}/course_rules")

# What the programs write into the course folder while they run: the data file (with SQLite's
# journals, and kld-makedata's file in the making), the settings, the private temporary folder, the caption registry's fallback folder,
# the problem reports, and the open lock (src/platform/course_lock.h).
set(KLD_COURSE_RUNTIME_RULES
  "settings.conf"
  "${KLD_PROGRAM_DIR}/KLDSDS.lge"
  "${KLD_PROGRAM_DIR}/KLDSDS.lge-journal"
  "${KLD_PROGRAM_DIR}/KLDSDS.lge-wal"
  "${KLD_PROGRAM_DIR}/KLDSDS.lge-shm"
  "${KLD_PROGRAM_DIR}/KLDSDS.lge.building"
  "${KLD_PROGRAM_DIR}/KLDSDS.lge.building-journal"
  "${KLD_PROGRAM_DIR}/tmp/**"
  ".captions/**"
  "Problem No *.txt"
  "RES Problem *.txt"
  ".kld-running"
  ".kld-course"
  ".kld-manifest")

# The installed layout by name: every program (an executable named *.lge) in the program folder,
# the files the content and desktop rules install (global property KLD_COURSE_LAYOUT), the data
# tool and its data.
function(_kld_course_programs out directory)
  set(found "")
  get_property(targets DIRECTORY "${directory}" PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    get_target_property(suffix ${target} SUFFIX)
    if(type STREQUAL "EXECUTABLE" AND suffix STREQUAL ".lge")
      list(APPEND found "${KLD_PROGRAM_DIR}/${target}.lge")
    endif()
  endforeach()
  get_property(subdirectories DIRECTORY "${directory}" PROPERTY SUBDIRECTORIES)
  foreach(subdirectory IN LISTS subdirectories)
    _kld_course_programs(more "${subdirectory}")
    list(APPEND found ${more})
  endforeach()
  set(${out} "${found}" PARENT_SCOPE)
endfunction()

function(kld_install_course_guard)
  install(CODE "include(\"${KLD_INSTALL_STEPS}\")
include(\"${KLD_COURSE_GUARD}\")
include(\"${KLD_COURSE_RULES_FILE}\")
_kld_install_folders(staged final)
kld_course_install_begin(\"\${staged}\" \"\${final}\" \"\${KLD_COURSE_RULES}\")")
endfunction()

function(kld_install_course_manifest)
  _kld_course_programs(programs "${PROJECT_SOURCE_DIR}")
  get_property(layout GLOBAL PROPERTY KLD_COURSE_LAYOUT)
  set(rules ${KLD_COURSE_RUNTIME_RULES} ${programs} ${layout}
    "${CMAKE_INSTALL_BINDIR}/kld-makedata" "${CMAKE_INSTALL_DATADIR}/kld/data/**")
  list(REMOVE_DUPLICATES rules)
  list(SORT rules)

  set(cmake_text "set(KLD_COURSE_RULES\n")
  set(cxx_text "// Made by cmake/KldCourseManifest.cmake: the rules of the course's own in its folder.\n")
  foreach(rule IN LISTS rules)
    if(rule MATCHES "[\"\\\\\n]")
      message(FATAL_ERROR "A rule of the course folder holds a quote, backslash or line break: ${rule}")
    endif()
    string(APPEND cmake_text "  \"${rule}\"\n")
    string(APPEND cxx_text "\"${rule}\",\n")
  endforeach()
  string(APPEND cmake_text ")\n")
  file(CONFIGURE OUTPUT "${KLD_COURSE_RULES_FILE}" CONTENT "${cmake_text}" @ONLY)
  file(CONFIGURE OUTPUT "${KLD_COURSE_RULES_INCLUDE_DIR}/kld_course_rules.inc" CONTENT "${cxx_text}" @ONLY)

  install(CODE "include(\"${KLD_INSTALL_STEPS}\")
include(\"${KLD_COURSE_GUARD}\")
include(\"${KLD_COURSE_RULES_FILE}\")
_kld_install_folders(staged final)
get_property(entries GLOBAL PROPERTY KLD_DESKTOP_INSTALLED_ENTRIES)
get_filename_component(named \"\${CMAKE_INSTALL_PREFIX}\" ABSOLUTE)
kld_course_install_end(\"\${staged}\" \"\${KLD_COURSE_RULES}\" \"\${CMAKE_INSTALL_MANIFEST_FILES};\${entries}\"
  \"\${staged};\${final};\$ENV{DESTDIR}\${named}\")")
endfunction()
