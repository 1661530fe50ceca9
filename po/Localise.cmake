# Run with cmake -P: turns what msgfmt and po4a make into the files we ship.
#   -DMODE=picture -DIN=F -DOUT=F -DVERSION=V
#       msgfmt --xml writes each translated line of an SVG beside the English
#       one (<text xml:lang="de">…</text>); this puts the words into the
#       English line, which keeps its place and size, and fills in the version.
#   -DMODE=version -DIN=F -DOUT=F -DVERSION=V
#       fills in the version (a translated man page).
#   -DMODE=page -DIN=F -DOUT=F
#       the page's words (msgfmt --xml -d po of platform/web/words.xml) as
#       words.js: window.pageWords = {"de": {"play": "Spielen", ...}, ...}.
cmake_minimum_required(VERSION 3.25)
file(READ "${IN}" text)
if(MODE STREQUAL "picture")
  string(REGEX REPLACE "(<text[^>]*>)[^<]*</text>[ \t\r\n]*<text xml:lang=\"[^\"]*\">([^<]*)</text>"
                       "\\1\\2</text>" text "${text}")
  if(text MATCHES "xml:lang=")
    message(FATAL_ERROR "${IN}: a translated line that is not a plain <text> line")
  endif()
  string(REPLACE "@PROJECT_VERSION@" "${VERSION}" text "${text}")
elseif(MODE STREQUAL "version")
  string(REPLACE "@PROJECT_VERSION@" "${VERSION}" text "${text}")
elseif(MODE STREQUAL "page")
  set(table "")
  string(REGEX MATCHALL "<word key=\"[A-Za-z]+\">[^<]*</word>([ \t\r\n]*<word xml:lang=\"[^\"]*\">[^<]*</word>)*"
         groups "${text}")
  foreach(group IN LISTS groups)
    string(REGEX MATCH "key=\"([A-Za-z]+)\"" _ "${group}")
    set(key "${CMAKE_MATCH_1}")
    string(REGEX MATCHALL "<word xml:lang=\"[^\"]*\">[^<]*</word>" words "${group}")
    foreach(word IN LISTS words)
      string(REGEX MATCH "xml:lang=\"([^\"]*)\">([^<]*)<" _ "${word}")
      set(lang "${CMAKE_MATCH_1}")
      set(said "${CMAKE_MATCH_2}")
      # XML's escapes out, JavaScript's in.
      string(REPLACE "&lt;" "<" said "${said}")
      string(REPLACE "&gt;" ">" said "${said}")
      string(REPLACE "&quot;" "\"" said "${said}")
      string(REPLACE "&apos;" "'" said "${said}")
      string(REPLACE "&amp;" "&" said "${said}")
      string(REPLACE "\\" "\\\\" said "${said}")
      string(REPLACE "\"" "\\\"" said "${said}")
      if(NOT lang IN_LIST languages)
        list(APPEND languages "${lang}")
      endif()
      string(APPEND words_${lang} "    \"${key}\": \"${said}\",\n")
    endforeach()
  endforeach()
  set(table "// Made by the build from po/: the page's words, by language.\nwindow.pageWords = {\n")
  foreach(lang IN LISTS languages)
    string(APPEND table "  \"${lang}\": {\n${words_${lang}}  },\n")
  endforeach()
  string(APPEND table "};\n")
  set(text "${table}")
else()
  message(FATAL_ERROR "Localise.cmake: MODE is picture, version or page, not '${MODE}'")
endif()
file(WRITE "${OUT}" "${text}")
