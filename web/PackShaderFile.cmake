# Packs the shader file into the site's orvanel.data, and writes the script
# that loads it, with emscripten's file packager (cmake -P, with PYTHON,
# PACKAGER, SITE, SOURCE, NAME and SCRIPT defined). The packager stamps each
# run with a random id that only its preload cache reads, which the page
# does not use: the id is made from the data instead, so that the same file
# packs to the same bytes in any clone.
execute_process(COMMAND ${PYTHON} ${PACKAGER} orvanel.data --preload ${SOURCE}@/${NAME} --js-output=${SCRIPT}
                WORKING_DIRECTORY ${SITE} RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "PackShaderFile: the file packager failed (${result}) on ${SOURCE}")
endif()
file(SHA256 ${SITE}/orvanel.data hash)
# The URL namespace of RFC 4122.
string(UUID id NAMESPACE 6ba7b811-9dad-11d1-80b4-00c04fd430c8 NAME "orvanel.data ${hash}" TYPE SHA1)
file(READ ${SCRIPT} text)
string(REGEX REPLACE "\"package_uuid\": \"[^\"]*\"" "\"package_uuid\": \"${id}\"" stamped "${text}")
if(stamped STREQUAL text)
  message(FATAL_ERROR "PackShaderFile: no package_uuid in ${SCRIPT}")
endif()
file(WRITE ${SCRIPT} "${stamped}")
