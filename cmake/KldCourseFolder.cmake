# The course folder that `cmake --install --prefix <course folder>` lays out:
#
#   SRC/                       the programs, under their installed names, with their content bundles
#   SRC/KLDSDS.lge             the data file, built at the first installation and kept by later ones
#   settings.conf              the installation settings (a newly made data-file password), owner only
#   share/applications/        the menu entries (cmake/KldDesktop.cmake), linked into the user's menus
#   share/icons/hicolor/...    their icons, linked likewise
#   .kld-course                the marker: one line, the folder's canonical path (the uninstaller
#                              removes no folder without it; src/platform/course_marker.h)
#   .kld-manifest              the course's own in the folder (cmake/KldCourseManifest.cmake)
#
#   kld_install_course_folder()
#
# adds the rules for the data file, the settings, the marker, the course's icon and the links. Call
# it once, at the end of the top level, so that it runs after every program's install rules.
include_guard(GLOBAL)
include("${CMAKE_CURRENT_LIST_DIR}/KldDesktop.cmake")

function(kld_install_course_folder)
  kld_content_item_file(KLD KLD_ICON course_icon)
  install(FILES "${course_icon}" DESTINATION "${KLD_DESKTOP_ICON_DIR}" RENAME "${KLD_DESKTOP_COURSE_ICON}.png")
  install(CODE "include(\"${KLD_INSTALL_STEPS}\")
_kld_install_course_folder(\"$<TARGET_FILE:kld-makedata>\" \"${PROJECT_SOURCE_DIR}/data\" \"${KLD_PROGRAM_DIR}\")")
  kld_install_desktop_links()
endfunction()
