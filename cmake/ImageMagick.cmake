# ImageMagick's convert (or magick), which makes the icons and the Windows build's emblem bitmap. Another program
# of that name on the PATH (a system's own convert, one of another package) is passed over, not run by the build.
include_guard(GLOBAL)
function(anketa_is_imagemagick result candidate)
  execute_process(COMMAND ${candidate} -version OUTPUT_VARIABLE version ERROR_QUIET RESULT_VARIABLE status
                  TIMEOUT 20)
  if(NOT status EQUAL 0 OR NOT version MATCHES "ImageMagick")
    set(${result} FALSE PARENT_SCOPE)
  endif()
endfunction()
find_program(ANKETA_CONVERT NAMES convert magick VALIDATOR anketa_is_imagemagick
             DOC "ImageMagick, for the program's icons made from the emblem")
