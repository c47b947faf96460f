# The content pipeline: a program's recordings and pictures, made at build time from a text list
# beside its sources and carried in a resource bundle beside the program (src/platform/resources.h).
#
#   kld_add_content(<target> LIST <file.list>... [BUNDLE_NAME <name>]
#                   [INSTALL_DESTINATION <dir> | NO_INSTALL])
#
# builds "<name>.rcc" (name: BUNDLE_NAME, else the target's OUTPUT_NAME, else the target's name) in the
# target's output folder, where the program finds it at run time (KLD.rcc beside KLD.lge: a SUFFIX
# is left out; resourceBundleCandidates() in src/platform/resources.h), and installs it beside the
# program (INSTALL_DESTINATION, by default KLD_PROGRAM_DIR). The target's properties KLD_CONTENT_BUNDLE and
# KLD_CONTENT_MANIFEST name the bundle and the manifest ("<name><TAB><file>" a line).
#
# A list has one item a line; fields are separated by "|" and trimmed; blank lines and lines that
# begin with "#" are skipped. Names hold no blanks and no "|"; they are stored in upper case, so two
# names that differ only in case are one name (an error). Recordings are 16-bit mono PCM WAV. A name
# "$<n>MS" is a pause: it must be a silence of n ms (programs wait it out without playing it).
#
#   say        | <NAME> | en|es | <words to say>            espeak-ng, voice en-us or es
#   silence    | <NAME> | <ms>                             sox, 22050 Hz
#   cue        | <NAME> | <ms> [| <Hz>]                    sox, a sine tone (880 Hz unless given)
#   background | <NAME> | <W>x<H> | <format> | <#rrggbb> [| <title> [| <x>,<y>,<w>,<h>]]
#                                                        with a pale panel for a form's fields
#   button     | <NAME> | <W>x<H> | <format> | <text> [| <#rrggbb>]
#   word       | <NAME> | <W>x<H> | <format> | <word> [| <emoji>]
#   sign       | <NAME> | <W>x<H> | <format> | <shape> [| <#rrggbb>]   a button with a drawn sign
#   icon       | <NAME> | <W>x<H> | <format> | <emoji>     an emoji alone (transparent in png)
#   emoji      | <NAME> | <W>x<H> | <format> | <emoji> [| <#rrggbb>]      the emoji alone on a card
#   drawing    | <NAME> | <W>x<H> | <format> | <subject> [| <#rrggbb>]    a thing drawn by kld_picture
#   screen     | <NAME> | <W>x<H> | <format> | <#rrggbb> | <badge> [| <message>]   the drill's backgrounds
#   page       | <NAME> | <W>x<H> | <format> | <#rrggbb> | <title> | <line>[¶<line>...]   a help page
#   certificate| <NAME> | <W>x<H> | <format> | <design>       a certificate's picture (award, diploma-en, diploma-es)
#   ornament   | <NAME> | <W>x<H> | <format> | <design>       an ornament on a transparent ground
#   chart      | <NAME> | <W>x<H> | <format> | <design>       the alphabet's chart (english, spanish)
#   symbol     | <NAME> | <W>x<H> | <format> | <design> [| <#rrggbb>]   a round button's symbol
#   pointer    | <NAME> | <W>x<H> | <format> | <design>       a mouse pointer's picture
#   file       | <NAME> | <path>                           a file of the source tree, as it stands
#   text       | <NAME> | <path>                           a UTF-8 text of the source tree, stored in
#                                                          Windows-1252 with CR LF line ends (a character
#                                                          Windows-1252 lacks fails the build)
#
# Pictures are drawn by tools/content/kld_picture (Qt, offscreen) in any format Qt can write (jpg,
# bmp, png, ...). Every item is a build step of its own, so items are made in parallel, and a step
# reads only its own line (written at configure time into a file that is rewritten only when the
# line changes): a build with no change in the lists makes nothing, a changed line remakes its item
# alone. Generated files stay in the build tree.
#
# kld_all_content builds every program's content (bundles and music) and nothing else of the programs.
#
#   kld_content_item_file(<target> <NAME> <variable>)
#
# sets <variable> to the file that the target's content makes for <NAME> (found without regard to
# case), for rules that need the item as a file of its own (a menu entry's icon, cmake/KldDesktop.cmake).
#
#   kld_add_music(<target> NOTES <file.notes> OUTPUT_NAME <name.wav>
#                 [INSTALL_DESTINATION <dir> | NO_INSTALL])
#
# renders the notes file with sox (tools/content/kld_music.cmake describes its lines) into
# <name.wav> in the target's folder of the build tree, in one build step before the target, and
# installs it beside the programs (INSTALL_DESTINATION, by default KLD_PROGRAM_DIR). The target's
# property KLD_MUSIC_FILE names the built file.
#
#   kld_add_content_check(<target> HEADER <names header> NAMESPACE <ns> [LIBS <libs>...]
#                         [TEST_NAME <name>] [WILL_FAIL])
#
# adds a test that fails when a name the program's code asks for is not among its resources. The
# header is the program's one list of the names it asks for (KLD_DEFINE_RESOURCE_NAMES in
# src/platform/resources.h) and defines <ns>::askedNames(); the test reads that same list. Called
# before GoogleTest is found (from a program's folder), it adds the test once the top level is read.

include_guard(GLOBAL)

find_program(KLD_ESPEAK_NG espeak-ng REQUIRED)
find_program(KLD_SOX sox REQUIRED)

# The tools the steps run: targets of this project, or (for a project that only makes content) paths.
set(KLD_CONTENT_TOOL kld_content CACHE STRING "The content pipeline's qrc writer (target or path)")
set(KLD_PICTURE_TOOL kld_picture CACHE STRING "The content pipeline's picture maker (target or path)")
if(TARGET Qt6::rcc)
  set(KLD_RCC Qt6::rcc CACHE STRING "Qt's resource compiler (target or path)")
else()
  set(KLD_RCC rcc CACHE STRING "Qt's resource compiler (target or path)")
endif()
set(_KLD_CONTENT_TEMPLATES "${CMAKE_CURRENT_LIST_DIR}/../tools/content")

set(KLD_CONTENT_SAMPLE_RATE 22050)

# Moves a finished item into place. A recording's step is mostly its speech synthesiser's start, and
# starting CMake to move the file cost as much again: across the thousands of recordings that was
# minutes of a build on a small machine, where mv costs nothing.
find_program(KLD_MV mv REQUIRED)

# Writes text to file only when it differs from what the file holds, so the file's time stamp moves
# only with its content.
function(_kld_content_write_if_changed file text)
  set(_KLD_CONTENT_TEXT "${text}")
  file(CONFIGURE OUTPUT "${file}" CONTENT "@_KLD_CONTENT_TEXT@" @ONLY NEWLINE_STYLE UNIX)
endfunction()

function(_kld_content_fail where message)
  message(FATAL_ERROR "${where}: ${message}")
endfunction()

# Every program's content under one target, kld_all_content, which builds the content alone.
function(_kld_content_collect content_target)
  if(NOT TARGET kld_all_content)
    add_custom_target(kld_all_content)
  endif()
  add_dependencies(kld_all_content ${content_target})
endfunction()

function(kld_add_content target)
  cmake_parse_arguments(ARG "NO_INSTALL" "BUNDLE_NAME;INSTALL_DESTINATION" "LIST" ${ARGN})
  if(NOT TARGET ${target})
    message(FATAL_ERROR "kld_add_content: ${target} is not a target")
  endif()
  if(NOT ARG_LIST)
    message(FATAL_ERROR "kld_add_content(${target}): give at least one LIST")
  endif()

  set(bundle_name "${ARG_BUNDLE_NAME}")
  if(NOT bundle_name)
    get_target_property(bundle_name ${target} OUTPUT_NAME)
    if(NOT bundle_name)
      set(bundle_name ${target})
    endif()
  endif()
  get_target_property(out_dir ${target} RUNTIME_OUTPUT_DIRECTORY)
  if(NOT out_dir)
    set(out_dir "${CMAKE_CURRENT_BINARY_DIR}")
  endif()
  set(bundle "${out_dir}/${bundle_name}.rcc")
  set(dir "${CMAKE_CURRENT_BINARY_DIR}/${target}_content")
  set(items_dir "${dir}/items")
  file(MAKE_DIRECTORY "${items_dir}")

  # Characters that CMake's lists would take apart, kept aside while the text is split into lines.
  string(ASCII 1 semicolon_mark)
  string(ASCII 2 open_mark)
  string(ASCII 3 close_mark)

  set(manifest "")
  set(outputs "")
  set(sources "")
  set(seen_names "")
  foreach(list_file IN LISTS ARG_LIST)
    get_filename_component(list_file "${list_file}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
    if(NOT EXISTS "${list_file}")
      message(FATAL_ERROR "kld_add_content(${target}): no list ${list_file}")
    endif()
    get_filename_component(list_dir "${list_file}" DIRECTORY)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${list_file}")

    file(READ "${list_file}" text)
    file(READ "${list_file}" head LIMIT 3 HEX)
    if(head STREQUAL "efbbbf") # a byte-order mark
      string(SUBSTRING "${text}" 3 -1 text)
    endif()
    string(REPLACE ";" "${semicolon_mark}" text "${text}")
    string(REPLACE "[" "${open_mark}" text "${text}")
    string(REPLACE "]" "${close_mark}" text "${text}")
    string(REPLACE "\r" "" text "${text}")
    string(REPLACE "\n" ";" lines "${text}")

    set(line_number 0)
    foreach(line IN LISTS lines)
      math(EXPR line_number "${line_number} + 1")
      string(REPLACE "${semicolon_mark}" ";" line "${line}")
      string(REPLACE "${open_mark}" "[" line "${line}")
      string(REPLACE "${close_mark}" "]" line "${line}")
      string(STRIP "${line}" line)
      if(line STREQUAL "" OR line MATCHES "^#")
        continue()
      endif()
      set(where "${list_file}:${line_number}")

      if(NOT line MATCHES "^([a-z]+)[ \t]*\\|[ \t]*([^| \t]+)[ \t]*(\\|(.*))?$")
        _kld_content_fail("${where}" "expected <kind> | <NAME> | ..., got: ${line}")
      endif()
      set(kind "${CMAKE_MATCH_1}")
      set(name "${CMAKE_MATCH_2}")
      set(rest "${CMAKE_MATCH_4}")
      if(name IN_LIST seen_names)
        _kld_content_fail("${where}" "the name ${name} is listed twice")
      endif()
      list(APPEND seen_names "${name}")
      # The sound module waits out a name "$<n>MS" as n ms of silence, without reading it.
      string(TOUPPER "${name}" upper_name)
      if(upper_name MATCHES "^\\$([0-9]+)MS$")
        set(pause_ms "${CMAKE_MATCH_1}")
        if(NOT kind STREQUAL "silence" OR NOT rest MATCHES "^[ \t]*0*${pause_ms}[ \t]*$")
          _kld_content_fail("${where}" "${name} must be a silence of ${pause_ms} ms")
        endif()
      endif()

      string(MAKE_C_IDENTIFIER "${name}" base)
      string(MD5 name_hash "${name}")
      string(SUBSTRING "${name_hash}" 0 8 name_hash)
      set(base "${items_dir}/${base}-${name_hash}")
      set(line_file "${base}.line")

      if(kind STREQUAL "say")
        if(NOT rest MATCHES "^[ \t]*(en|es)[ \t]*\\|(.*)$")
          _kld_content_fail("${where}" "expected say | <NAME> | en|es | <words>")
        endif()
        set(language "${CMAKE_MATCH_1}")
        string(STRIP "${CMAKE_MATCH_2}" words)
        if(words STREQUAL "")
          _kld_content_fail("${where}" "no words to say")
        endif()
        if(language STREQUAL "en")
          set(voice en-us)
        else()
          set(voice es)
        endif()
        set(output "${base}.wav")
        _kld_content_write_if_changed("${line_file}" "${line}\n")
        _kld_content_write_if_changed("${base}.txt" "${words}\n")
        add_custom_command(OUTPUT "${output}"
          COMMAND "${KLD_ESPEAK_NG}" -b 1 -v ${voice} -w "${output}.tmp" -f "${base}.txt"
          COMMAND "${KLD_MV}" -f "${output}.tmp" "${output}"
          DEPENDS "${line_file}" "${base}.txt"
          COMMENT "Content ${target}: saying ${name}"
          VERBATIM)

      elseif(kind STREQUAL "silence" OR kind STREQUAL "cue")
        if(NOT rest MATCHES "^[ \t]*([0-9]+)[ \t]*(\\|[ \t]*([0-9]+)[ \t]*)?$")
          _kld_content_fail("${where}" "expected ${kind} | <NAME> | <ms>")
        endif()
        set(ms "${CMAKE_MATCH_1}")
        set(frequency "${CMAKE_MATCH_3}")
        if(kind STREQUAL "silence" AND NOT frequency STREQUAL "")
          _kld_content_fail("${where}" "a silence has no frequency")
        endif()
        if(frequency STREQUAL "")
          set(frequency 880)
        endif()
        math(EXPR samples "${KLD_CONTENT_SAMPLE_RATE} * ${ms} / 1000")
        if(samples LESS 1)
          _kld_content_fail("${where}" "a ${kind} lasts at least 1 ms")
        endif()
        set(output "${base}.wav")
        _kld_content_write_if_changed("${line_file}" "${line}\n")
        # The null input at the output's rate: sample counts ("...s") then mean samples of 1/22050 s.
        set(sox_io -r ${KLD_CONTENT_SAMPLE_RATE} -c 1 -n -b 16 -e signed-integer -t wav "${output}.tmp")
        if(kind STREQUAL "silence")
          set(effects trim 0 ${samples}s)
        else()
          # Short fades at both ends, so that the tone starts and stops without a click.
          math(EXPR fade "${KLD_CONTENT_SAMPLE_RATE} / 200")
          if(fade GREATER samples)
            set(fade 0)
          endif()
          set(effects synth ${samples}s sine ${frequency} vol 0.5 fade q ${fade}s ${samples}s ${fade}s)
        endif()
        add_custom_command(OUTPUT "${output}"
          COMMAND "${KLD_SOX}" -q ${sox_io} ${effects}
          COMMAND "${KLD_MV}" -f "${output}.tmp" "${output}"
          DEPENDS "${line_file}"
          COMMENT "Content ${target}: ${kind} ${name}"
          VERBATIM)

      elseif(kind MATCHES "^(background|button|word|sign|icon|emoji|drawing|screen|page|certificate|ornament|chart|symbol|pointer)$")
        if(NOT rest MATCHES "^[ \t]*([0-9]+)x([0-9]+)[ \t]*\\|[ \t]*([A-Za-z0-9]+)[ \t]*\\|(.*)$")
          _kld_content_fail("${where}" "expected ${kind} | <NAME> | <W>x<H> | <format> | ...")
        endif()
        string(TOLOWER "${CMAKE_MATCH_3}" format)
        string(STRIP "${CMAKE_MATCH_4}" what)
        if(what STREQUAL "" OR what MATCHES "^\\|")
          _kld_content_fail("${where}" "nothing to draw")
        endif()
        set(output "${base}.${format}")
        _kld_content_write_if_changed("${line_file}" "${line}\n")
        add_custom_command(OUTPUT "${output}"
          COMMAND ${KLD_PICTURE_TOOL} "${line_file}" "${output}"
          DEPENDS "${line_file}" ${KLD_PICTURE_TOOL}
          COMMENT "Content ${target}: drawing ${name}"
          VERBATIM)

      elseif(kind STREQUAL "text")
        string(STRIP "${rest}" path)
        get_filename_component(source "${path}" ABSOLUTE BASE_DIR "${list_dir}")
        if(path STREQUAL "" OR NOT EXISTS "${source}" OR IS_DIRECTORY "${source}")
          _kld_content_fail("${where}" "no file '${path}'")
        endif()
        set(output "${base}.txt")
        _kld_content_write_if_changed("${line_file}" "${line}\n")
        add_custom_command(OUTPUT "${output}"
          COMMAND ${KLD_CONTENT_TOOL} text "${source}" "${output}"
          DEPENDS "${line_file}" "${source}" ${KLD_CONTENT_TOOL}
          COMMENT "Content ${target}: text ${name}"
          VERBATIM)

      elseif(kind STREQUAL "file")
        string(STRIP "${rest}" path)
        get_filename_component(output "${path}" ABSOLUTE BASE_DIR "${list_dir}")
        if(path STREQUAL "" OR NOT EXISTS "${output}" OR IS_DIRECTORY "${output}")
          _kld_content_fail("${where}" "no file '${path}'")
        endif()
        list(APPEND sources "${output}")
        string(APPEND manifest "${name}\t${output}\n")
        continue()

      else()
        _kld_content_fail("${where}"
          "unknown kind '${kind}' (say, silence, cue, background, button, word, sign, icon, emoji, drawing,"
          " screen, page, certificate, ornament, chart, symbol, pointer, file, text)")
      endif()
      list(APPEND outputs "${output}")
      string(APPEND manifest "${name}\t${output}\n")
    endforeach()
  endforeach()

  # The bundle: a qrc naming every item under its encoded key, then rcc in binary form, not
  # compressed, so that the program maps it and reads the bytes in place.
  set(manifest_file "${dir}/manifest.txt")
  set(qrc "${dir}/bundle.qrc")
  _kld_content_write_if_changed("${manifest_file}" "${manifest}")
  add_custom_command(OUTPUT "${qrc}"
    COMMAND ${KLD_CONTENT_TOOL} qrc "${manifest_file}" "${qrc}"
    DEPENDS "${manifest_file}" ${KLD_CONTENT_TOOL}
    COMMENT "Content ${target}: listing the resources"
    VERBATIM)
  add_custom_command(OUTPUT "${bundle}"
    COMMAND ${KLD_RCC} --binary --no-compress -o "${bundle}.tmp" "${qrc}"
    COMMAND "${CMAKE_COMMAND}" -E rename "${bundle}.tmp" "${bundle}"
    DEPENDS "${qrc}" ${outputs} ${sources}
    COMMENT "Content ${target}: bundling ${bundle_name}.rcc"
    VERBATIM)
  add_custom_target(${target}_content DEPENDS "${bundle}")
  add_dependencies(${target} ${target}_content)
  _kld_content_collect(${target}_content)
  set_target_properties(${target} PROPERTIES
    KLD_CONTENT_BUNDLE "${bundle}"
    KLD_CONTENT_MANIFEST "${manifest_file}")

  if(NOT ARG_NO_INSTALL)
    set(destination "${ARG_INSTALL_DESTINATION}")
    if(NOT destination)
      set(destination "${KLD_PROGRAM_DIR}")
    endif()
    install(FILES "${bundle}" DESTINATION "${destination}")
    get_filename_component(installed "${bundle}" NAME)
    set_property(GLOBAL APPEND PROPERTY KLD_COURSE_LAYOUT "${destination}/${installed}")
  endif()
endfunction()

function(kld_add_music target)
  cmake_parse_arguments(ARG "NO_INSTALL" "NOTES;OUTPUT_NAME;INSTALL_DESTINATION" "" ${ARGN})
  if(NOT ARG_NOTES OR NOT ARG_OUTPUT_NAME)
    message(FATAL_ERROR "kld_add_music(${target}): give NOTES and OUTPUT_NAME")
  endif()
  get_filename_component(notes "${ARG_NOTES}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
  set(output "${CMAKE_CURRENT_BINARY_DIR}/${ARG_OUTPUT_NAME}")
  set(script "${_KLD_CONTENT_TEMPLATES}/kld_music.cmake")
  add_custom_command(OUTPUT "${output}"
    COMMAND "${CMAKE_COMMAND}" -DNOTES=${notes} -DOUTPUT=${output} -DSOX=${KLD_SOX}
            -DWORK_DIR=${CMAKE_CURRENT_BINARY_DIR}/${target}_music -P "${script}"
    DEPENDS "${notes}" "${script}"
    COMMENT "Content ${target}: playing ${ARG_OUTPUT_NAME}"
    VERBATIM)
  add_custom_target(${target}_music DEPENDS "${output}")
  add_dependencies(${target} ${target}_music)
  _kld_content_collect(${target}_music)
  set_target_properties(${target} PROPERTIES KLD_MUSIC_FILE "${output}")
  if(NOT ARG_NO_INSTALL)
    set(destination "${ARG_INSTALL_DESTINATION}")
    if(NOT destination)
      set(destination "${KLD_PROGRAM_DIR}")
    endif()
    install(FILES "${output}" DESTINATION "${destination}")
    set_property(GLOBAL APPEND PROPERTY KLD_COURSE_LAYOUT "${destination}/${ARG_OUTPUT_NAME}")
  endif()
endfunction()

function(kld_add_content_check target)
  cmake_parse_arguments(ARG "WILL_FAIL" "HEADER;NAMESPACE;TEST_NAME" "LIBS" ${ARGN})
  if(NOT ARG_HEADER OR NOT ARG_NAMESPACE)
    message(FATAL_ERROR "kld_add_content_check(${target}): give HEADER and NAMESPACE")
  endif()
  get_filename_component(header "${ARG_HEADER}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
  set(test_name "${ARG_TEST_NAME}")
  if(NOT test_name)
    set(test_name "${target}.content_check")
  endif()
  set(will_fail FALSE)
  if(ARG_WILL_FAIL)
    set(will_fail TRUE)
  endif()
  if(TARGET GTest::gtest_main)
    _kld_add_content_check_now("${target}" "${header}" "${ARG_NAMESPACE}" "${test_name}" ${will_fail}
                               ${ARG_LIBS})
  elseif(KLD_BUILD_TESTS)
    # The top level finds GoogleTest after the program folders: add the check once it is read.
    cmake_language(DEFER DIRECTORY "${CMAKE_SOURCE_DIR}" CALL _kld_add_content_check_now
      "${target}" "${header}" "${ARG_NAMESPACE}" "${test_name}" ${will_fail} ${ARG_LIBS})
  endif()
endfunction()

function(_kld_add_content_check_now target header namespace test_name will_fail)
  if(NOT TARGET GTest::gtest_main)
    return() # tests are not built
  endif()
  get_target_property(bundle ${target} KLD_CONTENT_BUNDLE)
  if(NOT bundle)
    message(FATAL_ERROR "kld_add_content_check(${target}): call kld_add_content(${target} ...) first")
  endif()

  set(KLD_CHECK_TARGET "${target}")
  set(KLD_CHECK_HEADER "${header}")
  set(KLD_CHECK_NAMESPACE "${namespace}")
  set(source "${CMAKE_CURRENT_BINARY_DIR}/${target}_content_check.cpp")
  configure_file("${_KLD_CONTENT_TEMPLATES}/content_check.cpp.in" "${source}" @ONLY)

  add_executable(${target}_content_check "${source}")
  target_link_libraries(${target}_content_check PRIVATE kld_platform GTest::gtest_main ${ARGN})
  target_compile_definitions(${target}_content_check PRIVATE KLD_CONTENT_BUNDLE="${bundle}")
  add_dependencies(${target}_content_check ${target}_content)
  add_test(NAME "${test_name}" COMMAND ${target}_content_check)
  set_tests_properties("${test_name}" PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
  if(will_fail)
    set_tests_properties("${test_name}" PROPERTIES WILL_FAIL TRUE)
  endif()
endfunction()

function(kld_content_item_file target name out)
  get_target_property(manifest ${target} KLD_CONTENT_MANIFEST)
  if(NOT manifest OR NOT EXISTS "${manifest}")
    message(FATAL_ERROR "kld_content_item_file(${target}): call kld_add_content(${target} ...) first")
  endif()
  file(STRINGS "${manifest}" lines)
  string(TOUPPER "${name}" wanted)
  foreach(line IN LISTS lines)
    if(line MATCHES "^([^\t]+)\t(.+)$")
      string(TOUPPER "${CMAKE_MATCH_1}" item)
      if(item STREQUAL wanted)
        set(${out} "${CMAKE_MATCH_2}" PARENT_SCOPE)
        return()
      endif()
    endif()
  endforeach()
  message(FATAL_ERROR "kld_content_item_file(${target}): no item ${name}")
endfunction()
