# Writes the single file, orvanel.html: the page (PAGE) with each of its
# scripts written into it in place of its <script src="NAME"></script>,
# from the single file's own scripts (SCRIPTS): the program's orvanel.js
# built with its wasm and data inside, and page.js; and at the end of its
# body PageTools.js, the panel's and the editor's packages, as the text of
# an inert script (id page-tools), which page.js runs after the first
# frame. The page's styles are in the page already.
# (cmake -P, with PAGE, SCRIPTS and OUT defined.)
file(READ ${PAGE} page)
# The served page's hints to fetch the program's files early: the single
# file fetches nothing.
string(REGEX REPLACE "<!-- The program's files[^>]*-->\n" "" page "${page}")
string(REGEX REPLACE "<link rel=\"preload\"[^>]*>\n" "" page "${page}")
if(page MATCHES "preload|orvanel\\.wasm|orvanel\\.data")
  message(FATAL_ERROR "MakeSingleFile: ${PAGE} still names a file to fetch beside its scripts")
endif()
# A script's text, which can be written inside a <script> element: there
# the HTML parser ends the element at "</script" and reads "<!--" as the
# start of a comment's escape, so a script holding either cannot be.
function(read_script script out)
  file(READ ${script} text)
  string(TOLOWER "${text}" lower)
  foreach(breaker "</script" "<!--")
    string(FIND "${lower}" "${breaker}" at)
    if(NOT at EQUAL -1)
      message(FATAL_ERROR "MakeSingleFile: ${script} holds ${breaker} at byte ${at}")
    endif()
  endforeach()
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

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
  read_script(${script} text)
  string(REPLACE "${tag}" "<script>\n${text}\n</script>" page "${page}")
endforeach()
set(tools ${SCRIPTS}/PageTools.js)
if(NOT EXISTS ${tools})
  message(FATAL_ERROR "MakeSingleFile: ${tools} is missing")
endif()
read_script(${tools} text)
string(FIND "${page}" "</body>" body_end REVERSE)
if(body_end EQUAL -1)
  message(FATAL_ERROR "MakeSingleFile: ${PAGE} has no </body>")
endif()
string(SUBSTRING "${page}" 0 ${body_end} before)
string(SUBSTRING "${page}" ${body_end} -1 after)
file(WRITE ${OUT} "${before}<script type=\"text/plain\" id=\"page-tools\">\n${text}\n</script>\n${after}")
