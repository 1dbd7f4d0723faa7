# Writes the manual page serenigma.6 from the program's own --help and --version output, so
# that the page and the program cannot tell different things.
#   cmake -DPROGRAM=path/to/serenigma -DOUT=serenigma.6 -DSUMMARY=... -DDATE=YYYY-MM-DD -P manpage.cmake
foreach(var PROGRAM OUT SUMMARY DATE)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "manpage.cmake needs -D${var}=...")
  endif()
endforeach()

function(run_program arg out_var)
  execute_process(COMMAND ${PROGRAM} ${arg} OUTPUT_VARIABLE out RESULT_VARIABLE rc ERROR_VARIABLE err)
  if(NOT rc EQUAL 0 OR out STREQUAL "")
    message(FATAL_ERROR "${PROGRAM} ${arg} failed (${rc}): ${err}")
  endif()
  set(${out_var} "${out}" PARENT_SCOPE)
endfunction()
run_program(--help help)
run_program(--version version_line)
string(STRIP "${version_line}" version_line)

# Text as roff reads it: backslashes and dashes escaped, no line starting with a control
# character.
function(roff text out_var)
  string(REPLACE "\\" "\\e" text "${text}")
  string(REPLACE "-" "\\-" text "${text}")
  string(REGEX REPLACE "^([.'])" "\\\\&\\1" text "${text}")
  set(${out_var} "${text}" PARENT_SCOPE)
endfunction()

# An option's words: the options in bold, their values in italics.
function(roff_option text out_var)
  string(REPLACE " " ";" words "${text}")
  set(parts "")
  foreach(w IN LISTS words)
    roff("${w}" r)
    if(w MATCHES "^-")
      list(APPEND parts "\\fB${r}\\fR")
    else()
      list(APPEND parts "\\fI${r}\\fR")
    endif()
  endforeach()
  list(JOIN parts " " joined)
  set(${out_var} "${joined}" PARENT_SCOPE)
endfunction()

if(help MATCHES ";")
  message(FATAL_ERROR "the --help text holds a ';', which this script cannot split into lines")
endif()
string(REPLACE "\n" ";" lines "${help}")
set(options "")
set(in_item FALSE)
foreach(line IN LISTS lines)
  if(line MATCHES "^Usage:" OR line STREQUAL "")
    continue()
  elseif(line MATCHES "^  (-[^ ]+( [^ ]+)*)(  +(.*))?$")
    # "  --window WxH         window size ..." (the description may follow on later lines)
    roff_option("${CMAKE_MATCH_1}" opt)
    string(APPEND options ".TP\n${opt}\n")
    if(CMAKE_MATCH_4)
      roff("${CMAKE_MATCH_4}" desc)
      string(APPEND options "${desc}\n")
    endif()
    set(in_item TRUE)
  elseif(in_item AND line MATCHES "^   +(.*)$")
    roff("${CMAKE_MATCH_1}" desc)
    string(APPEND options "${desc}\n")
  else()
    message(FATAL_ERROR "unexpected line in the --help text: \"${line}\"")
  endif()
endforeach()
if(options STREQUAL "")
  message(FATAL_ERROR "no options found in the --help text")
endif()

roff("${SUMMARY}" summary)
string(TOLOWER "${summary}" summary)
roff("${version_line}" version)
file(WRITE ${OUT} ".TH SERENIGMA 6 \"${DATE}\" \"${version}\" \"Games\"
.SH NAME
serenigma \\- ${summary}
.SH SYNOPSIS
.B serenigma
[\\fIoptions\\fR]
.SH DESCRIPTION
Serenigma is a calm puzzle app of eleven short games: shapes, patterns, spatial, memory,
memory 2, logic, planning, sets, words, words 2 and numbers.
The daily workout plays four of them one after another.
There are no scores and no timers.
.PP
Without options it opens its window.
With \\fB\\-\\-screenshot\\fR it draws one picture of the screen without a window and exits.
.SH OPTIONS
${options}.SH FILES
.TP
.I $XDG_DATA_HOME/serenigma
The settings, badges, difficulty levels, reminders and the log
(\\fI~/.local/share/serenigma\\fR when \\fBXDG_DATA_HOME\\fR is not set;
another folder with \\fB\\-\\-data\\fR).
.TP
.I ../share/serenigma
The pictures, sounds, music and puzzle data, found relative to the program's own folder.
.SH EXIT STATUS
0 when the window was closed or the picture written, 1 when the program's own files
cannot be found or the picture cannot be written, 2 for an option it does not understand.
")
