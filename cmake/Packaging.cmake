# What `cmake --install` puts where, and the packages CPack makes from it:
# a zip of the Windows build (what a Windows user downloads) and a Debian
# package of the Linux build.
set(QUENDLE_DOCS ${PROJECT_SOURCE_DIR}/README.md)

if(WIN32)
  # The zip unpacks into one folder: the program and the library side by side
  # (the tool finds the library beside itself), with the files for
  # developers in include/ and lib/.
  install(TARGETS pixveil RUNTIME DESTINATION .)
  install(FILES $<TARGET_FILE:quendle> DESTINATION .)
  install(FILES ${PROJECT_SOURCE_DIR}/quendle/include/quendle.h DESTINATION include)
  install(FILES ${QUENDLE_BASIC_MODULE} ${QUENDLE_DOCS} DESTINATION .)
  if(QUENDLE_I686)
    install(FILES ${PROJECT_BINARY_DIR}/quendle/libquendle-stdcall.a DESTINATION lib RENAME libquendle.dll.a)
    install(FILES ${PROJECT_BINARY_DIR}/quendle/quendle-implib.def DESTINATION lib RENAME quendle.def)
  else()
    install(FILES $<TARGET_LINKER_FILE:quendle> DESTINATION lib)
    install(FILES ${PROJECT_BINARY_DIR}/quendle/quendle-link.def DESTINATION lib RENAME quendle.def)
  endif()
  set(CPACK_GENERATOR ZIP)
  set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
  if(QUENDLE_I686)
    set(CPACK_SYSTEM_NAME win32)
  else()
    set(CPACK_SYSTEM_NAME win64)
  endif()
else()
  install(TARGETS pixveil quendle-run RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  install(TARGETS quendle LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR})
  install(FILES ${PROJECT_SOURCE_DIR}/quendle/include/quendle.h DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
  install(FILES ${QUENDLE_BASIC_MODULE} DESTINATION ${CMAKE_INSTALL_DATADIR}/quendle)
  install(FILES ${QUENDLE_DOCS} DESTINATION ${CMAKE_INSTALL_DOCDIR})
  install(FILES ${PROJECT_SOURCE_DIR}/pixveil/pixveil.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  set(CPACK_GENERATOR DEB)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_SECTION utils)
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "libc6 (>= 2.34), libstdc++6 (>= 12), libgcc-s1, zlib1g (>= 1:1.2.0)")
  set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Arbolet Software <support@arbolet.invalid>")
endif()

set(CPACK_PACKAGE_NAME pixveil)
set(CPACK_PACKAGE_VENDOR "Arbolet Software")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
  "pixveil file encryption into two-colour bitmaps, and the quendle utility library")
set(CPACK_PACKAGE_CONTACT "support@arbolet.invalid")
include(CPack)
