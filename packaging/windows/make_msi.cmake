# Makes the installer from ostrel_cdma.wxs with wixl, in the folder that
# holds the files it installs:
#   cmake -D WIXL=wixl -D WXS=.../ostrel_cdma.wxs -D VERSION=X.Y.Z
#         -D SOURCE_DIR=FOLDER -D OUTPUT=OUT.msi -P make_msi.cmake
# The uninstall entry's EstimatedSize (KiB) is the size of the files the
# .wxs installs from that folder: Windows Installer works it out by itself,
# Wine's writes 0, and the entry is written with the figure after it.
foreach(variable IN ITEMS WIXL WXS VERSION SOURCE_DIR OUTPUT)
  if(NOT DEFINED ${variable})
    message(FATAL_ERROR "make_msi.cmake: -D ${variable}=... missing")
  endif()
endforeach()

file(READ ${WXS} wxs)
string(REGEX MATCHALL "<File [^>]*Source=\"\\$\\(var\\.SourceDir\\)/[^\"]+\"" files "${wxs}")
set(bytes 0)
foreach(file IN LISTS files)
  string(REGEX REPLACE ".*/([^\"]+)\"$" "\\1" name "${file}")
  file(SIZE ${SOURCE_DIR}/${name} size)
  math(EXPR bytes "${bytes} + ${size}")
endforeach()
if(bytes EQUAL 0)
  message(FATAL_ERROR "make_msi.cmake: no files to install found in ${WXS}")
endif()
math(EXPR kib "(${bytes} + 1023) / 1024")

# wixl takes the files' folder relative to where it runs, never absolute.
execute_process(
  COMMAND ${WIXL} -a x64 -D Version=${VERSION} -D EstimatedSize=${kib} -D SourceDir=.
          -o ${OUTPUT} ${WXS}
  WORKING_DIRECTORY ${SOURCE_DIR}
  RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "wixl failed: ${failed}")
endif()
