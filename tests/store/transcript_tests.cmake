# Tests of the transcript.
if(WIN32)
  set(transcript_platform_tests regional_time_win_test.cpp transcript_folders_win_test.cpp)
else()
  # The Unix tests need the cs_CZ.UTF-8 and en_US.UTF-8 locales.
  set(transcript_platform_tests regional_time_unix_test.cpp transcript_folders_unix_test.cpp)
endif()
ostrel_test(transcript_test
  SOURCES transcript_buffer_test.cpp transcript_name_test.cpp transcript_writer_test.cpp
          ${transcript_platform_tests}
  LIBS ostrel_store)
