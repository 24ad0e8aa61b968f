# ostrel_warnings: the one set of warnings every target of the project links.
# OSTREL_WERROR (on in CI) turns them into errors; CI's nested builds get it
# from the environment.
set(_ostrel_werror_default OFF)
if("$ENV{OSTREL_WERROR}")
  set(_ostrel_werror_default ON)
endif()
option(OSTREL_WERROR "Treat warnings as errors" ${_ostrel_werror_default})

add_library(ostrel_warnings INTERFACE)
if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
  target_compile_options(ostrel_warnings INTERFACE
    -Wall -Wextra -Wpedantic -Wshadow -Wconversion
    $<$<BOOL:${OSTREL_WERROR}>:-Werror>)
elseif(MSVC)
  target_compile_options(ostrel_warnings INTERFACE /W4 $<$<BOOL:${OSTREL_WERROR}>:/WX>)
endif()

# GCC 12 at -O3 reports std::string's own copies as overlapping (-Wrestrict,
# GCC bug 105329) in plain concatenations.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_GREATER_EQUAL 12
   AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  target_compile_options(ostrel_warnings INTERFACE -Wno-restrict)
endif()
