# What `cmake --install` puts where, and the packages made from it: on Windows
# a zip per machine (CPack), on Linux three Debian packages, one per install
# component (packaging/debian/build-packages.sh, target debian-packages).
if(WIN32)
  # The zip unpacks into one folder: the program and the library side by side
  # (the tool finds the library beside itself), with the files for
  # developers in include/ and lib/.
  install(TARGETS pixveil RUNTIME DESTINATION .)
  install(FILES $<TARGET_FILE:quendle> DESTINATION .)
  install(FILES ${PROJECT_SOURCE_DIR}/quendle/include/quendle.h DESTINATION include)
  install(FILES ${QUENDLE_BASIC_MODULE} ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION .)
  if(QUENDLE_I686)
    set(implib_def ${PROJECT_BINARY_DIR}/quendle/quendle-implib.def)
    set(dlltool_machine -m i386 -k)
    install(FILES ${PROJECT_BINARY_DIR}/quendle/libquendle-stdcall.a DESTINATION lib RENAME libquendle.dll.a)
  else()
    set(implib_def ${PROJECT_BINARY_DIR}/quendle/quendle-link.def)
    set(dlltool_machine -m i386:x86-64)
    install(FILES $<TARGET_LINKER_FILE:quendle> DESTINATION lib)
  endif()
  install(FILES ${implib_def} DESTINATION lib RENAME quendle.def)

  # The import library Visual C++ links against, in the linker's own short
  # import format. On i686 its stubs carry the standard-call names Name@N that
  # a compiler refers to, while the import itself names the plain export.
  find_program(QUENDLE_LLVM_DLLTOOL NAMES llvm-dlltool llvm-dlltool-14 REQUIRED)
  set(msvc_implib ${PROJECT_BINARY_DIR}/quendle/quendle.lib)
  add_custom_command(OUTPUT ${msvc_implib}
    COMMAND ${QUENDLE_LLVM_DLLTOOL} ${dlltool_machine} -d ${implib_def} -D quendle.dll -l ${msvc_implib}
    DEPENDS ${implib_def}
    COMMENT "Import library quendle.lib for Visual C++")
  add_custom_target(quendle_msvc_implib ALL DEPENDS ${msvc_implib})
  install(FILES ${msvc_implib} DESTINATION lib)

  set(CPACK_GENERATOR ZIP)
  set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
  if(QUENDLE_I686)
    set(CPACK_SYSTEM_NAME win32)
  else()
    set(CPACK_SYSTEM_NAME win64)
  endif()
  set(CPACK_PACKAGE_NAME pixveil)
  set(CPACK_PACKAGE_VENDOR "Arbolet Software")
  set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
  include(CPack)
  return()
endif()

# Linux: one install component per Debian package.
#   lib   the shared library and its soname link              libquendle1
#   dev   header, .so link, pkg-config and CMake package       libquendle-dev
#         files, the Basic module
#   tool  pixveil and quendle-run with their man pages, README  pixveil
include(CMakePackageConfigHelpers)
set(cmake_package_dir ${CMAKE_INSTALL_LIBDIR}/cmake/quendle)

install(TARGETS quendle EXPORT quendle-targets
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT lib NAMELINK_COMPONENT dev
  INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
install(FILES ${PROJECT_SOURCE_DIR}/quendle/include/quendle.h DESTINATION ${CMAKE_INSTALL_INCLUDEDIR} COMPONENT dev)
configure_file(${PROJECT_SOURCE_DIR}/cmake/quendle.pc.in ${PROJECT_BINARY_DIR}/quendle.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/quendle.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig COMPONENT dev)
install(EXPORT quendle-targets NAMESPACE quendle:: FILE quendle-targets.cmake
  DESTINATION ${cmake_package_dir} COMPONENT dev)
configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/quendle-config.cmake.in
  ${PROJECT_BINARY_DIR}/quendle-config.cmake INSTALL_DESTINATION ${cmake_package_dir})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/quendle-config-version.cmake
  VERSION ${PROJECT_VERSION} COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/quendle-config.cmake ${PROJECT_BINARY_DIR}/quendle-config-version.cmake
  DESTINATION ${cmake_package_dir} COMPONENT dev)
install(FILES ${QUENDLE_BASIC_MODULE} DESTINATION ${CMAKE_INSTALL_DATADIR}/quendle COMPONENT dev)

install(TARGETS pixveil quendle-run RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT tool)
install(FILES ${PROJECT_SOURCE_DIR}/pixveil/pixveil.1 ${QUENDLE_RUN_MAN_PAGE}
  DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT tool)
install(FILES ${PROJECT_SOURCE_DIR}/README.md DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/pixveil COMPONENT tool)

# The Debian packages, from a build configured for the system folders
# (CMAKE_INSTALL_PREFIX /usr, which puts the library in the multiarch folder).
add_custom_target(debian-packages
  COMMAND sh ${PROJECT_SOURCE_DIR}/packaging/debian/build-packages.sh ${PROJECT_BINARY_DIR} ${PROJECT_VERSION}
          ${PROJECT_BINARY_DIR}/packages
  DEPENDS pixveil quendle quendle-run quendle_basic_module
  COMMENT "Debian packages in ${PROJECT_BINARY_DIR}/packages"
  VERBATIM)
