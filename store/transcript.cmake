# Sources of the transcript.
target_sources(ostrel_store PRIVATE
  transcript_buffer.cpp
  transcript_name.cpp
  transcript_writer.cpp)
if(WIN32)
  target_sources(ostrel_store PRIVATE
    transcript_utf16_win.cpp
    transcript_file_win.cpp
    regional_time_win.cpp
    program_folder_win.cpp)
else()
  target_sources(ostrel_store PRIVATE
    transcript_file_unix.cpp
    regional_time_unix.cpp
    program_folder_unix.cpp)
endif()
