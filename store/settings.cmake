# Sources of the stored settings and the password protection.
target_sources(ostrel_store PRIVATE
  settings_values.cpp
)
if(WIN32)
  target_sources(ostrel_store PRIVATE
    settings_win.cpp
    settings_win_errors.cpp
    password_protection_win.cpp
  )
  target_link_libraries(ostrel_store PRIVATE crypt32 advapi32)
else()
  find_package(PkgConfig REQUIRED)
  if(NOT TARGET PkgConfig::SODIUM)
    # GLOBAL: the tests link ostrel_store from other folders.
    pkg_check_modules(SODIUM REQUIRED IMPORTED_TARGET GLOBAL libsodium)
  endif()
  target_sources(ostrel_store PRIVATE
    settings_file_format.cpp
    settings_files_unix.cpp
    settings_unix.cpp
    password_protection_unix.cpp
  )
  target_link_libraries(ostrel_store PRIVATE PkgConfig::SODIUM)
endif()
