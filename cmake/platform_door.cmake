# Fails when a game file includes a library that only the platform layer may see, the test
# harness, or the platform's internal headers: the game talks to the machine through
# platform/platform.h alone. FILES: the game's sources and headers; STAMP: touched on success.
set(refused "")
foreach(file IN LISTS FILES)
  file(STRINGS "${file}" includes REGEX "^[ \t]*#[ \t]*include")
  foreach(line IN LISTS includes)
    if(line MATCHES "<(SDL[^>]*|png[^>]*|zlib\\.h|vorbis/[^>]*|ogg/[^>]*)>" OR
       (line MATCHES "\"platform/" AND NOT line MATCHES "\"platform/platform\\.h\""))
      string(APPEND refused "  ${file}: ${line}\n")
    endif()
  endforeach()
endforeach()
if(refused)
  message(FATAL_ERROR "Game code reaches the machine only through platform/platform.h:\n${refused}")
endif()
file(TOUCH "${STAMP}")
