# Tests of the stored settings and the password protection.
ostrel_test(settings_values_test
  SOURCES settings_values_test.cpp
  LIBS ostrel_store)
if(WIN32)
  ostrel_test(settings_win_test
    SOURCES settings_win_test.cpp password_protection_win_test.cpp
    LIBS ostrel_store)
else()
  ostrel_test(settings_unix_test
    SOURCES settings_file_format_test.cpp settings_unix_test.cpp password_protection_unix_test.cpp
    LIBS ostrel_store)
endif()
