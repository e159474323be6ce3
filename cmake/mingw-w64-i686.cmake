# Cross-building for 32-bit Windows with mingw-w64 (Debian: g++-mingw-w64-i686): the 64-bit toolchain file with
# the other triplet.
set(ANKETA_MINGW_PREFIX i686-w64-mingw32 CACHE STRING "Target triplet of the mingw-w64 tools")
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64.cmake)
set(CMAKE_SYSTEM_PROCESSOR i686)
