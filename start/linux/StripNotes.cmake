# Run by cpack once the package's files are staged: removes the compiler's notes from the stripped programs, as
# Debian's own packages are stripped (strip leaves the .comment and .note sections in place).
file(GLOB_RECURSE programs LIST_DIRECTORIES false "${CPACK_TEMPORARY_DIRECTORY}/*/bin/*")
foreach(program IN LISTS programs)
  file(READ ${program} magic LIMIT 4 HEX)
  if(magic STREQUAL "7f454c46") # ELF
    execute_process(COMMAND ${CPACK_ANKETA_OBJCOPY} --remove-section=.comment --remove-section=.note ${program} RESULT_VARIABLE failed)
    if(failed)
      message(FATAL_ERROR "objcopy could not strip the notes from ${program}")
    endif()
  endif()
endforeach()
