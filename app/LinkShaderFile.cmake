# Puts the program's shader file beside it as a link to the source's, run by
# the build each time (cmake -DLINK=... -DTARGET=... -P LinkShaderFile.cmake):
# TARGET is the link's text, relative to the link's folder.
#
# An editor that saves by rename, or sed -i, replaces the link with a plain
# file of its own: that file holds someone's edit, so it is left as it is,
# with a warning, and never deleted or overwritten.
if(IS_SYMLINK "${LINK}")
  file(READ_SYMLINK "${LINK}" current)
  if(current STREQUAL TARGET)
    return()
  endif()
  file(REMOVE "${LINK}")  # a link of ours, to the wrong place: no one's edit
elseif(EXISTS "${LINK}")
  message(WARNING "${LINK} is a file of its own, not the link to the source's shader file: an editor "
                  "saved over the link. It is left as it is, and the program in this folder reads it; "
                  "remove it (after keeping what you need of it) to read the source's file again.")
  return()
endif()
file(CREATE_LINK "${TARGET}" "${LINK}" SYMBOLIC)
