# Windows resources of Ostrel_CDMA: icon, version information, manifest, and
# the GUI subsystem (no console window opens when it starts). Include it from
# app/CMakeLists.txt inside if(WIN32), after add_executable(Ostrel_CDMA ...).
set(OSTREL_RESOURCE_FOLDER ${CMAKE_CURRENT_LIST_DIR})
set(_ostrel_rc ${CMAKE_CURRENT_BINARY_DIR}/ostrel_cdma.rc)
set(_ostrel_manifest ${CMAKE_CURRENT_LIST_DIR}/ostrel_cdma.manifest)
# The version information comes from project(VERSION).
configure_file(${CMAKE_CURRENT_LIST_DIR}/ostrel_cdma.rc.in ${_ostrel_rc} @ONLY)

target_sources(Ostrel_CDMA PRIVATE ${_ostrel_rc})
set_property(SOURCE ${_ostrel_rc} APPEND PROPERTY
  OBJECT_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/ostrel_cdma.ico ${_ostrel_manifest})
if(MSVC)
  # The linker merges it into the manifest it embeds anyway.
  target_sources(Ostrel_CDMA PRIVATE ${_ostrel_manifest})
else()
  set_property(SOURCE ${_ostrel_rc} APPEND PROPERTY COMPILE_DEFINITIONS OSTREL_EMBED_MANIFEST)
endif()

set_target_properties(Ostrel_CDMA PROPERTIES WIN32_EXECUTABLE ON)
