# The router that misbehaves on purpose: the fault tests run it, and so do the
# benchmarks (with or without the tests). Defined once, by whichever comes first.
include_guard(GLOBAL)
find_package(Threads REQUIRED)
add_library(ostrel_hostile_router STATIC ${CMAKE_CURRENT_LIST_DIR}/hostile_router.cpp)
target_include_directories(ostrel_hostile_router PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(ostrel_hostile_router PUBLIC Threads::Threads)

add_executable(hostile_router ${CMAKE_CURRENT_LIST_DIR}/hostile_router_main.cpp)
target_link_libraries(hostile_router PRIVATE ostrel_hostile_router)
# In one place whichever folder defines it (bench/run.sh runs it from there).
set_target_properties(hostile_router PROPERTIES
  RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/tests/faults)
