# Install rules of Ostrel_CDMA; include(install.cmake) from app/CMakeLists.txt
# after the target exists.
#
# Linux:   <prefix>/bin/Ostrel_CDMA, the desktop entry in
#          share/applications, the icon in share/icons/hicolor.
# Windows: the executable with the Qt libraries and plugins it needs beside
#          it (Qt's deployment script, which runs windeployqt; nothing with
#          a static Qt, which is linked into the executable). The
#          windows-msvc preset sets CMAKE_INSTALL_BINDIR to "." so everything
#          lands in the prefix itself (C:\Program Files\Ostrel CDMA).
include(GNUInstallDirs)

install(TARGETS Ostrel_CDMA RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

get_target_property(_ostrel_qt_type Qt6::Core TYPE)
if(WIN32 AND _ostrel_qt_type STREQUAL "STATIC_LIBRARY")
  # A static Qt is inside the executable: nothing to deploy beside it.
elseif(WIN32)
  # Qt 6.3 and 6.4 name the output FILENAME_VARIABLE, later ones OUTPUT_SCRIPT.
  if(Qt6_VERSION VERSION_LESS 6.5)
    set(_ostrel_deploy_output FILENAME_VARIABLE)
  else()
    set(_ostrel_deploy_output OUTPUT_SCRIPT)
  endif()
  qt_generate_deploy_app_script(TARGET Ostrel_CDMA
    ${_ostrel_deploy_output} _ostrel_deploy_script
    NO_UNSUPPORTED_PLATFORM_ERROR)
  install(SCRIPT ${_ostrel_deploy_script})
elseif(UNIX AND NOT APPLE)
  install(FILES ${CMAKE_CURRENT_LIST_DIR}/ostrel_cdma.desktop
          DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  foreach(size 48 256)
    install(FILES ${CMAKE_CURRENT_LIST_DIR}/resources/ostrel_cdma-${size}.png
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
            RENAME ostrel_cdma.png)
  endforeach()
endif()
