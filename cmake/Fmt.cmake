# {fmt}, header-only, as the target orvanel_fmt: Debian's libfmt-dev
# (scripts/install-deps.sh). The desktop build takes it from its CMake
# package. The page's and the Windows build's compilers must not see the
# host's /usr/include as a whole (its C library's headers would shadow
# their own), so they get a folder of the build tree that holds only a link
# to the host's fmt/ headers.
if(TARGET orvanel_fmt)
  return()
endif()
add_library(orvanel_fmt INTERFACE)
target_compile_definitions(orvanel_fmt INTERFACE FMT_HEADER_ONLY)
if(NOT EMSCRIPTEN AND NOT WIN32)
  find_package(fmt 9 REQUIRED)
  target_link_libraries(orvanel_fmt INTERFACE fmt::fmt-header-only)
  return()
endif()
find_path(ORVANEL_FMT_HOST_INCLUDE fmt/format.h PATHS /usr/include NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
if(NOT ORVANEL_FMT_HOST_INCLUDE)
  message(FATAL_ERROR "No fmt/format.h under /usr/include: scripts/install-deps.sh installs libfmt-dev")
endif()
set(fmt_only ${CMAKE_BINARY_DIR}/fmt-only)
file(MAKE_DIRECTORY ${fmt_only})
file(CREATE_LINK ${ORVANEL_FMT_HOST_INCLUDE}/fmt ${fmt_only}/fmt SYMBOLIC)
target_include_directories(orvanel_fmt SYSTEM INTERFACE ${fmt_only})
