# Writes the software centre's metainfo from its template: cmake -DMETAINFO_IN=...
# -DMETAINFO_OUT=... -DVERSION=... [-DSCREENSHOT_URL=...] -P Metainfo.cmake. A software centre
# fetches screenshots from the web, so they are listed only where the pictures
# of docs/screenshots/ are published (SCREENSHOT_URL); without an address the
# metainfo lists none rather than pictures nobody can fetch.
file(READ "${METAINFO_IN}" text)
if(SCREENSHOT_URL)
  string(REGEX REPLACE "/+$" "" SCREENSHOT_URL "${SCREENSHOT_URL}")
  if(NOT SCREENSHOT_URL MATCHES "^https://[^ \"<>]+$")
    message(FATAL_ERROR "BW_SCREENSHOT_URL must be an https:// address, not \"${SCREENSHOT_URL}\"")
  endif()
  string(REPLACE "@BW_SCREENSHOT_URL@" "${SCREENSHOT_URL}" text "${text}")
else()
  string(REGEX REPLACE "  <screenshots>.*</screenshots>\n" "" text "${text}")
endif()
string(REPLACE "@PROJECT_VERSION@" "${VERSION}" text "${text}")
file(CONFIGURE OUTPUT "${METAINFO_OUT}" CONTENT "${text}" @ONLY)
