# Writes a manual page from its template and the usage text the program itself
# prints, so the synopsis and the switches in the manual are always the ones
# the program knows. Run as a script:
#
#   cmake -DPROGRAM=path -DNAME=brixar -DUSAGE_ARGS=-h -DSTREAM=stdout
#         -DTEMPLATE=brixar.6.in -DOUTPUT=brixar.6 -DHOME_DIR=dir
#         -DVERSION=1.2.3 -DDATE=2024-01-31 -DDATA_DIR=/usr/share/brixar/
#         -P ManPage.cmake
#
# The usage text is read line by line: a line whose first word (after an
# optional "usage:") is the program, under any folder, is a synopsis line;
# a line "  -x - what it does" is a switch. The template's @SYNOPSIS@ and
# @OPTIONS@ receive them in roff, @VERSION@, @DATE@ and @DATA_DIR@ the rest.
cmake_minimum_required(VERSION 3.20)

foreach(required PROGRAM NAME STREAM TEMPLATE OUTPUT HOME_DIR VERSION DATE DATA_DIR)
  if(NOT DEFINED ${required})
    message(FATAL_ERROR "ManPage.cmake: ${required} is not set")
  endif()
endforeach()

# roff: a backslash is written \e, a minus sign \-.
function(roff_escape text out)
  string(REPLACE "\\" "\\e" text "${text}")
  string(REPLACE "-" "\\-" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

# The arguments of a synopsis line: brackets and bars stay plain, switches and
# command words are bold, placeholders (starting with a capital) italic. The
# line is never split into a CMake list, which would mangle its brackets.
function(roff_synopsis text out)
  roff_escape("${text}" text)
  set(edge "(^|[] |[])")
  string(REGEX REPLACE "${edge}([a-z\\][^] |[]*)" "\\1\\\\fB\\2\\\\fR" text "${text}")
  string(REGEX REPLACE "${edge}([A-Z][^] |[]*)" "\\1\\\\fI\\2\\\\fR" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

# The program runs with a home folder of its own: the game makes its user
# folder there before it reads the switches.
file(MAKE_DIRECTORY "${HOME_DIR}")
separate_arguments(usageArgs UNIX_COMMAND "${USAGE_ARGS}")
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env HOME=${HOME_DIR} ${PROGRAM} ${usageArgs}
  OUTPUT_VARIABLE stdoutText
  ERROR_VARIABLE stderrText
  RESULT_VARIABLE result)
if(STREAM STREQUAL "stderr")
  set(usage "${stderrText}")
else()
  set(usage "${stdoutText}")
endif()

set(synopsis "")
set(options "")
string(REPLACE ";" "\\;" usage "${usage}")
string(REPLACE "\n" ";" lines "${usage}")
foreach(line IN LISTS lines)
  string(REGEX REPLACE "^usage: *" "" line "${line}")
  string(STRIP "${line}" stripped)
  if(line MATCHES "^ +(-[^ ]+) - (.+)$")
    roff_escape("${CMAKE_MATCH_1}" switch)
    roff_escape("${CMAKE_MATCH_2}" what)
    string(APPEND options ".TP\n.B ${switch}\n${what}\n")
    continue()
  endif()
  # A synopsis line starts with the program, under whatever folder it ran from.
  if(NOT stripped MATCHES "^([^ ]+)(.*)$")
    continue()
  endif()
  set(rest "${CMAKE_MATCH_2}")
  get_filename_component(first "${CMAKE_MATCH_1}" NAME)
  if(NOT first STREQUAL NAME)
    continue()
  endif()
  string(STRIP "${rest}" rest)
  roff_synopsis("${rest}" rendered)
  if(rendered)
    set(rendered " ${rendered}")
  endif()
  roff_escape("${NAME}" name)
  if(synopsis)
    string(APPEND synopsis ".br\n")
  endif()
  string(APPEND synopsis "\\fB${name}\\fR${rendered}\n")
endforeach()

# A manual without the program's own synopsis would say nothing true about it.
if(NOT synopsis)
  message(FATAL_ERROR "ManPage.cmake: '${PROGRAM} ${USAGE_ARGS}' printed no usage "
                      "(exit ${result}):\n${stdoutText}${stderrText}")
endif()
string(REGEX REPLACE "\n$" "" synopsis "${synopsis}")
string(REGEX REPLACE "\n$" "" options "${options}")

set(SYNOPSIS "${synopsis}")
set(OPTIONS "${options}")
file(READ "${TEMPLATE}" page)
string(CONFIGURE "${page}" page @ONLY)
file(WRITE "${OUTPUT}" "${page}")
