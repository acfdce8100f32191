# Writes BuildId.h: the commit and a hash of the game's sources and assets, so that a
# replay can tell whether it is played by the build that recorded it. Run at every build;
# the header is rewritten only when the id changes.
#   cmake -DROOT=<source folder> -DOUT=<header> -P BuildId.cmake
file(GLOB_RECURSE files RELATIVE ${ROOT} ${ROOT}/src/*.h ${ROOT}/src/*.cpp ${ROOT}/assets/*)
list(SORT files)
set(all "")
foreach(f ${files})
  file(SHA256 ${ROOT}/${f} h)
  string(APPEND all "${f} ${h}\n")
endforeach()
string(SHA256 content "${all}")
string(SUBSTRING ${content} 0 12 content)
execute_process(COMMAND git -C ${ROOT} rev-parse --short HEAD OUTPUT_VARIABLE commit
                OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET RESULT_VARIABLE failed)
if(failed OR commit STREQUAL "")
  set(commit "nogit")
endif()
set(text "#pragma once\n// Written by src/app/BuildId.cmake.\n#define SNACK_BUILD_ID \"${commit}-${content}\"\n")
if(EXISTS ${OUT})
  file(READ ${OUT} old)
endif()
if(NOT old STREQUAL text)
  file(WRITE ${OUT} "${text}")
endif()
