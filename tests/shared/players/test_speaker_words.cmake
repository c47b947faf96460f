# The speakers' word lists derived from a level text (kld_speaker_word_list): the whole-sentence
# recordings, the words of "Word_" and "Sing_" requests in each language, the notes left out, the
# speaker's own names not derived again, and a list that is not rewritten when nothing changed.
#   cmake -DGENERATOR=<speaker_words.cmake> -DFIXTURES=<dir> -DWORK_DIR=<dir> -P <this file>
cmake_minimum_required(VERSION 3.25)
include("${GENERATOR}")
file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}")

function(derive language)
  kld_speaker_word_list("${WORK_DIR}/${language}.list" LANGUAGE ${language}
    LEVEL_TEXTS "${FIXTURES}/C98.txt" EXCLUDE_LISTS "${FIXTURES}/own.list")
endfunction()

function(expect_list language)
  file(STRINGS "${WORK_DIR}/${language}.list" lines ENCODING UTF-8)
  set(names "")
  foreach(line IN LISTS lines)
    if(line MATCHES "^say \\| ([^ ]+) \\| ${language} \\| ")
      list(APPEND names "${CMAKE_MATCH_1}")
    elseif(NOT line STREQUAL "" AND NOT line MATCHES "^#")
      message(FATAL_ERROR "${language}: unexpected line '${line}'")
    endif()
  endforeach()
  set(expected ${ARGN})
  list(SORT names)
  list(SORT expected)
  if(NOT names STREQUAL expected)
    message(FATAL_ERROR "${language}: derived\n  ${names}\nexpected\n  ${expected}")
  endif()
endfunction()

function(expect_line language line)
  file(STRINGS "${WORK_DIR}/${language}.list" lines ENCODING UTF-8)
  if(NOT line IN_LIST lines)
    message(FATAL_ERROR "${language}: no line '${line}'")
  endif()
endfunction()

derive(en)
derive(es)
expect_list(en C98_1 WHERE ARE YOU GOING C98_2 YES AND C98_3 LET'S EAT WITH THEM C98_4 REALLY GOOD)
# "Word_" keeps the "?" inside "¿Sí? Bueno" (KLDS drops no "?"); "Sing_" takes it off the word.
expect_list(es C98_1_S ADÓNDE VAS C98_2_S SÍ I TÚ C98_3_S VAMOS A COMER ELLOS C98_4_S SÍ? BUENO)
expect_line(en "say | C98_1 | en | Where are you going?")
expect_line(es "say | C98_2_S | es | Sí, ¿y tú?")
expect_line(es "say | I | es | y")

# Nothing changed: the lists keep their time stamps, so nothing made from them is made again.
execute_process(COMMAND touch -d "2001-01-01 00:00:00" "${WORK_DIR}/en.list" "${WORK_DIR}/es.list")
derive(en)
derive(es)
foreach(language en es)
  file(TIMESTAMP "${WORK_DIR}/${language}.list" stamp "%Y" UTC)
  if(NOT stamp STREQUAL "2001")
    message(FATAL_ERROR "${language}.list was rewritten although nothing changed")
  endif()
endforeach()
message(STATUS "speaker word lists: as expected")
