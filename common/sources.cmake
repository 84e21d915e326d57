# The code both the library and the tool compile into themselves: what both
# need, so that neither reaches into the other's sources. Kept small; its
# headers are included as "common/...".
get_filename_component(COMMON_INCLUDE_DIR ${CMAKE_CURRENT_LIST_DIR} DIRECTORY)
set(COMMON_SOURCES ${CMAKE_CURRENT_LIST_DIR}/platform/${QUENDLE_PLATFORM}/threads.cpp)
if(NOT WIN32)
  # Linux has no directory search of Windows' kind: the library and the tool
  # search with this one rule, so a pattern finds the same files in each.
  list(APPEND COMMON_SOURCES ${CMAKE_CURRENT_LIST_DIR}/platform/linux/name_pattern.cpp)
endif()
