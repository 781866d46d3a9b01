# Writes the display-column table of DisplayColumns.cpp from the Unicode Character Database's
# EastAsianWidth.txt (Debian's unicode-data package, /usr/share/unicode), at build time:
#   cmake -DINPUT=/usr/share/unicode/EastAsianWidth.txt -DOUTPUT=EastAsianWidthTable.inc -P THIS
# Every range whose width is not one column becomes one row {first, last, class}, rows in code
# point order and adjacent ranges of one class merged:
#   kZero  general category Mn, Me or Cf (combining marks and format characters),
#   kWide  East Asian Width W or F,
#   kAmbiguous  East Asian Width A (two columns on a Japanese terminal),
#   kHalf  East Asian Width H (one column, but Japanese text a line may break around).
# Code points the file does not list are N (one column), as its @missing line says.
if(NOT EXISTS "${INPUT}")
  message(FATAL_ERROR "EastAsianWidth.txt not found at ${INPUT}: install Debian's unicode-data")
endif()
file(STRINGS "${INPUT}" lines REGEX "^[0-9A-F]+(\\.\\.[0-9A-F]+)?;[A-Za-z]+ +# [A-Z][a-z&]")
file(STRINGS "${INPUT}" version LIMIT_COUNT 1)

set(rows "")
set(open_first "")
set(open_last -2)
set(open_class "")
macro(close_open_row)
  if(NOT open_class STREQUAL "")
    math(EXPR first_hex "${open_first}" OUTPUT_FORMAT HEXADECIMAL)
    math(EXPR last_hex "${open_last}" OUTPUT_FORMAT HEXADECIMAL)
    string(APPEND rows "    {${first_hex}, ${last_hex}, WidthClass::${open_class}},\n")
  endif()
endmacro()

foreach(line IN LISTS lines)
  string(REGEX MATCH "^([0-9A-F]+)(\\.\\.([0-9A-F]+))?;([A-Za-z]+) +# ([A-Za-z&]+)" _ "${line}")
  set(first_text "${CMAKE_MATCH_1}")
  set(last_text "${CMAKE_MATCH_3}")
  set(width "${CMAKE_MATCH_4}")
  set(category "${CMAKE_MATCH_5}")
  if(last_text STREQUAL "")
    set(last_text "${first_text}")
  endif()
  if(category STREQUAL "Mn" OR category STREQUAL "Me" OR category STREQUAL "Cf")
    set(class kZero)
  elseif(width STREQUAL "W" OR width STREQUAL "F")
    set(class kWide)
  elseif(width STREQUAL "A")
    set(class kAmbiguous)
  elseif(width STREQUAL "H")
    set(class kHalf)
  else()
    set(class "")
  endif()
  math(EXPR first "0x${first_text}")
  math(EXPR last "0x${last_text}")
  math(EXPR follows "${open_last} + 1")
  if(class STREQUAL open_class AND first EQUAL follows)
    set(open_last ${last})
  else()
    close_open_row()
    set(open_first ${first})
    set(open_last ${last})
    set(open_class "${class}")
  endif()
endforeach()
close_open_row()

file(WRITE "${OUTPUT}.tmp"
  "// Written by scripts/generate-east-asian-width.cmake from ${version}\n"
  "// (Debian's unicode-data). Do not edit.\n"
  "${rows}")
file(RENAME "${OUTPUT}.tmp" "${OUTPUT}")
