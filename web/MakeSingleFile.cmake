# Writes the single file, orvanel.html: the page (PAGE) with each of its
# scripts written into it in place of its <script src="NAME"></script>,
# from the single file's own scripts (SCRIPTS): the program's orvanel.js
# built with its wasm and data inside, and the page.js that bundles every
# npm package the page uses. The page's styles are in the page already.
# (cmake -P, with PAGE, SCRIPTS and OUT defined.)
file(READ ${PAGE} page)
# The served page's hints to fetch the program's files early: the single
# file fetches nothing.
string(REGEX REPLACE "<!-- The program's files[^>]*-->\n" "" page "${page}")
string(REGEX REPLACE "<link rel=\"preload\"[^>]*>\n" "" page "${page}")
if(page MATCHES "preload|orvanel\\.wasm|orvanel\\.data")
  message(FATAL_ERROR "MakeSingleFile: ${PAGE} still names a file to fetch beside its scripts")
endif()
string(REGEX MATCHALL "<script src=\"[^\"]*\"></script>" tags "${page}")
if(NOT tags)
  message(FATAL_ERROR "MakeSingleFile: ${PAGE} names no script")
endif()
foreach(tag IN LISTS tags)
  string(REGEX REPLACE "<script src=\"([^\"]*)\"></script>" "\\1" name "${tag}")
  set(script ${SCRIPTS}/${name})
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
