# The content pipeline is incremental (issue 3, acceptance 5). Run with cmake -P and
#   -DKLD_CONTENT_CMAKE=<cmake/KldContent.cmake> -DKLD_CONTENT_TOOL=<kld_content>
#   -DKLD_PICTURE_TOOL=<kld_picture> -DKLD_RCC=<rcc> -DNINJA=<ninja> -DWORK_DIR=<scratch folder>
#
# A small project of its own, made with kld_add_content() from a list of six items to make and a file
# taken as it stands, is built again
# and again; ninja's log (.ninja_log, one line per output each time a step runs) says which items
# were made by each build:
#   - the first build makes all six and the bundle;
#   - a build with no change makes nothing ("no work to do");
#   - a re-run of CMake with the same list makes nothing;
#   - a changed line makes that item alone (and the bundle); so does a new line;
#   - a changed file taken as it stands ("file" items) makes the bundle again, and no item.

foreach(var KLD_CONTENT_CMAKE KLD_CONTENT_TOOL KLD_PICTURE_TOOL KLD_RCC NINJA WORK_DIR)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "test_content_incremental: -D${var}=... is missing")
  endif()
endforeach()

set(src "${WORK_DIR}/src")
set(bin "${WORK_DIR}/build")
file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${src}")

file(WRITE "${src}/CMakeLists.txt" "cmake_minimum_required(VERSION 3.25)
project(content_incremental LANGUAGES NONE)
include(\"${KLD_CONTENT_CMAKE}\")
add_custom_target(sample ALL)
kld_add_content(sample LIST sample.list NO_INSTALL)
")

function(write_list)
  file(WRITE "${src}/sample.list" "# six items
say     | HELLO     | en | Hello
say     | ADIÓS     | es | ${ARGV0}
cue     | DING      | 100 | 660
silence | $5MS      | 5
button  | BTNOK     | 80x30 | bmp | OK
word    | HOUSE_PIC | 120x120 | png | ${ARGV1} | 🏠
file    | C1        | c1.txt
${ARGV2}")
endfunction()
file(WRITE "${src}/c1.txt" "level text 1\n")

function(configure)
  execute_process(COMMAND "${CMAKE_COMMAND}" -S "${src}" -B "${bin}" -G Ninja
                          "-DCMAKE_MAKE_PROGRAM=${NINJA}"
                          "-DKLD_CONTENT_TOOL=${KLD_CONTENT_TOOL}"
                          "-DKLD_PICTURE_TOOL=${KLD_PICTURE_TOOL}"
                          "-DKLD_RCC=${KLD_RCC}"
                  RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "configuring the small project failed:\n${out}")
  endif()
endfunction()

function(log_length out_var)
  set(lines "")
  if(EXISTS "${bin}/.ninja_log")
    file(STRINGS "${bin}/.ninja_log" lines)
  endif()
  list(LENGTH lines length)
  set(${out_var} ${length} PARENT_SCOPE)
endfunction()

# Builds; sets made_items (the items' file names that steps wrote), made_bundle and build_output.
function(build)
  log_length(before)
  execute_process(COMMAND "${CMAKE_COMMAND}" --build "${bin}"
                  RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "building the small project failed:\n${out}")
  endif()
  file(STRINGS "${bin}/.ninja_log" lines)
  list(LENGTH lines after)
  set(items "")
  set(bundle FALSE)
  if(after GREATER before)
    list(SUBLIST lines ${before} -1 new_lines)
    foreach(line IN LISTS new_lines)
      if(line MATCHES "^#") # the log's header
        continue()
      endif()
      string(REPLACE "\t" ";" fields "${line}")
      list(GET fields 3 output)
      if(output MATCHES "/items/([^/]+)$")
        list(APPEND items "${CMAKE_MATCH_1}")
      elseif(output MATCHES "sample\\.rcc$")
        set(bundle TRUE)
      endif()
    endforeach()
  endif()
  list(REMOVE_DUPLICATES items) # ninja logs an output by its relative and its absolute path
  list(SORT items)
  set(made_items "${items}" PARENT_SCOPE)
  set(made_bundle ${bundle} PARENT_SCOPE)
  set(build_output "${out}" PARENT_SCOPE)
endfunction()

function(expect what actual expected)
  if(NOT "${actual}" STREQUAL "${expected}")
    message(FATAL_ERROR "${what}: expected [${expected}], got [${actual}]")
  endif()
  message(STATUS "ok: ${what}")
endfunction()

# Item files are named <name as an identifier>-<hash of the name>.<type>; match them by name.
function(names_of files out_var)
  set(names "")
  foreach(file IN LISTS files)
    string(REGEX REPLACE "-[0-9a-f]+\\.[a-z]+$" "" name "${file}")
    list(APPEND names "${name}")
  endforeach()
  set(${out_var} "${names}" PARENT_SCOPE)
endfunction()

# 1. The first build makes everything.
write_list("adiós" "house" "")
configure()
build()
names_of("${made_items}" made)
expect("first build makes every item" "${made}" "ADI__S;BTNOK;DING;HELLO;HOUSE_PIC;_5MS")
expect("first build makes the bundle" "${made_bundle}" TRUE)
if(NOT EXISTS "${bin}/sample.rcc")
  message(FATAL_ERROR "no bundle ${bin}/sample.rcc")
endif()

# 2. No change: nothing to do.
build()
expect("a build with no change makes no item" "${made_items}" "")
expect("a build with no change makes no bundle" "${made_bundle}" FALSE)
if(NOT build_output MATCHES "no work to do")
  message(FATAL_ERROR "a build with no change did work:\n${build_output}")
endif()

# 3. CMake runs again (the list's time stamp moved) with the same list: nothing is made.
file(TOUCH "${src}/sample.list")
configure()
build()
expect("a new CMake run with the same list makes no item" "${made_items}" "")
expect("a new CMake run with the same list makes no bundle" "${made_bundle}" FALSE)

# 4. One changed line of words: that recording alone.
write_list("hasta luego" "house" "")
configure()
build()
names_of("${made_items}" made)
expect("a changed recording line remakes that item alone" "${made}" "ADI__S")
expect("a changed line remakes the bundle" "${made_bundle}" TRUE)

# 5. One changed picture line: that picture alone.
write_list("hasta luego" "home" "")
configure()
build()
names_of("${made_items}" made)
expect("a changed picture line remakes that item alone" "${made}" "HOUSE_PIC")

# 6. A changed file of the source tree: the bundle again, no item.
file(WRITE "${src}/c1.txt" "level text 1, changed\n")
build()
expect("a changed file item makes no item" "${made_items}" "")
expect("a changed file item remakes the bundle" "${made_bundle}" TRUE)

# 7. A new line: the new item alone; then nothing again.
write_list("hasta luego" "home" "say | PRETÉRITO | es | pretérito\n")
configure()
build()
names_of("${made_items}" made)
expect("a new line makes the new item alone" "${made}" "PRET__RITO")
build()
expect("then a build with no change makes nothing" "${made_items}" "")
