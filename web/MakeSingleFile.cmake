# Writes the single file, orvanel.html: the page (PAGE) with each of its
# scripts written into it in place of its <script src="NAME"></script>, the
# program's orvanel.js from PROGRAM (built with its wasm and data inside),
# every other script from the site (SITE). The page's styles are in the
# page already, and its npm packages in the bundled page.js.
# (cmake -P, with PAGE, SITE, PROGRAM and OUT defined.)
file(READ ${PAGE} page)
string(REGEX MATCHALL "<script src=\"[^\"]*\"></script>" tags "${page}")
if(NOT tags)
  message(FATAL_ERROR "MakeSingleFile: ${PAGE} names no script")
endif()
foreach(tag IN LISTS tags)
  string(REGEX REPLACE "<script src=\"([^\"]*)\"></script>" "\\1" name "${tag}")
  if(name STREQUAL "orvanel.js")
    set(script ${PROGRAM})
  else()
    set(script ${SITE}/${name})
  endif()
  if(NOT EXISTS ${script})
    message(FATAL_ERROR "MakeSingleFile: ${script} is missing")
  endif()
  file(READ ${script} text)
  # Inside a <script> element the HTML parser ends the script at "</script"
  # and reads "<!--" as the start of a comment's escape: a script holding
  # either cannot be written in as it is.
  string(TOLOWER "${text}" lower)
  foreach(breaker "</script" "<!--")
    string(FIND "${lower}" "${breaker}" at)
    if(NOT at EQUAL -1)
      message(FATAL_ERROR "MakeSingleFile: ${script} holds ${breaker} at byte ${at}")
    endif()
  endforeach()
  string(REPLACE "${tag}" "<script>\n${text}\n</script>" page "${page}")
endforeach()
file(WRITE ${OUT} "${page}")
