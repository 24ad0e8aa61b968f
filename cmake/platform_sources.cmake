# ostrel_platform_sources(TARGET [LINUX files...] [UNIX files...] [WINDOWS files...])
# Adds the files of the system being built for: WINDOWS on Windows; LINUX
# and UNIX on Linux; UNIX on another POSIX system, unless the target also
# needs LINUX files. A system the target has no files for stops the
# configuration rather than building a program that lacks a part.
include_guard(GLOBAL)

function(ostrel_platform_sources target)
  cmake_parse_arguments(PARSE_ARGV 1 P "" "" "LINUX;UNIX;WINDOWS")
  if(WIN32 AND P_WINDOWS)
    target_sources(${target} PRIVATE ${P_WINDOWS})
  elseif(CMAKE_SYSTEM_NAME STREQUAL "Linux" AND (P_LINUX OR P_UNIX))
    target_sources(${target} PRIVATE ${P_LINUX} ${P_UNIX})
  elseif(UNIX AND P_UNIX AND NOT P_LINUX)
    target_sources(${target} PRIVATE ${P_UNIX})
  else()
    message(FATAL_ERROR "${target}: nothing to build it from on ${CMAKE_SYSTEM_NAME}")
  endif()
endfunction()
