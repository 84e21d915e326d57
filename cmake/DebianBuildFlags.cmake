# A build for the Debian packages compiles and links with the hardening that
# Debian's own builds get from dpkg-buildflags (fortified libc calls, stack
# protector, read-only relocations bound at start). Its optimisation and debug
# flags are left out: the build type chooses those, and the packages are
# stripped.
option(QUENDLE_DEBIAN_BUILD_FLAGS "Add dpkg-buildflags' hardening flags" OFF)
if(QUENDLE_DEBIAN_BUILD_FLAGS)
  find_program(QUENDLE_DPKG_BUILDFLAGS dpkg-buildflags REQUIRED)
  foreach(kind CPPFLAGS CFLAGS CXXFLAGS LDFLAGS)
    execute_process(
      COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all ${QUENDLE_DPKG_BUILDFLAGS} --get ${kind}
      WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
      OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
    separate_arguments(flags UNIX_COMMAND "${flags}")
    list(FILTER flags EXCLUDE REGEX "^-(O.*|g)$")
    if(kind STREQUAL "LDFLAGS")
      add_link_options(${flags})
    elseif(kind STREQUAL "CPPFLAGS")
      add_compile_options(${flags})
    elseif(kind STREQUAL "CFLAGS")
      add_compile_options("$<$<COMPILE_LANGUAGE:C>:${flags}>")
    else()
      add_compile_options("$<$<COMPILE_LANGUAGE:CXX>:${flags}>")
    endif()
  endforeach()
endif()
