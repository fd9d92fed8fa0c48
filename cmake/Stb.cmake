# stb_easy_font, header-only, as the target orvanel_stb: Debian's libstb-dev
# (scripts/install-deps.sh), included as <stb/stb_easy_font.h>. The desktop's
# compiler finds it where Debian puts it. The page's and the Windows build's
# compilers must not see the host's /usr/include as a whole (its C library's
# headers would shadow their own), so they get a folder of the build tree
# that holds only a link to the host's stb/ headers.
if(TARGET orvanel_stb)
  return()
endif()
add_library(orvanel_stb INTERFACE)
find_path(ORVANEL_STB_HOST_INCLUDE stb/stb_easy_font.h PATHS /usr/include NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
if(NOT ORVANEL_STB_HOST_INCLUDE)
  message(FATAL_ERROR "No stb/stb_easy_font.h under /usr/include: scripts/install-deps.sh installs libstb-dev")
endif()
if(NOT EMSCRIPTEN AND NOT WIN32)
  return()
endif()
set(stb_only ${CMAKE_BINARY_DIR}/stb-only)
file(MAKE_DIRECTORY ${stb_only})
file(CREATE_LINK ${ORVANEL_STB_HOST_INCLUDE}/stb ${stb_only}/stb SYMBOLIC)
target_include_directories(orvanel_stb SYSTEM INTERFACE ${stb_only})
