# Stored-data faults: damaged files, a store killed halfway, a full disk.
if(NOT WIN32)
  ostrel_test(settings_faults_test
    SOURCES faults_settings_damage_test.cpp faults_store_killed_test.cpp faults_full_disk_test.cpp
    LIBS ostrel_store)
endif()
