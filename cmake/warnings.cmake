# ostrel_warnings: the one set of warnings every target of the project links.
# CMAKE_COMPILE_WARNING_AS_ERROR (on in CI; the presets take it from the
# environment too, for CI's nested builds) turns them into errors.
add_library(ostrel_warnings INTERFACE)
if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
  target_compile_options(ostrel_warnings INTERFACE -Wall -Wextra -Wpedantic -Wshadow -Wconversion)
elseif(MSVC)
  target_compile_options(ostrel_warnings INTERFACE /W4)
endif()

# GCC 12 at -O3 reports std::string's own copies as overlapping (-Wrestrict,
# GCC bug 105329) in plain concatenations.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_GREATER_EQUAL 12
   AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  target_compile_options(ostrel_warnings INTERFACE -Wno-restrict)
endif()
