# Starts one edition as people start it, offscreen, with the start check of StartCheck.cpp loaded into it: the
# edition must show its start form as expected and end by itself with status 0 once the form is closed.
#   cmake -DPROGRAM=<edition> -DPLUGINS=<folder holding generic/> -DEXPECT=<line>|<line>... -P RunEdition.cmake
# Each expected line must begin a line of what the check prints.
set(ENV{QT_QPA_PLATFORM} offscreen)
set(ENV{QT_PLUGIN_PATH} "${PLUGINS}")
set(ENV{QT_QPA_GENERIC_PLUGINS} anketa-start-check)
# The program warns at start when its folder is under the temporary folder, which a checkout under /tmp would be:
# it runs in a folder of its own, and the temporary folder is another one beside it.
get_filename_component(name "${PROGRAM}" NAME)
set(work "${CMAKE_CURRENT_BINARY_DIR}/start-${name}")
file(REMOVE_RECURSE "${work}")
file(MAKE_DIRECTORY "${work}/folder" "${work}/tmp")
set(ENV{TMPDIR} "${work}/tmp")
execute_process(COMMAND "${PROGRAM}" WORKING_DIRECTORY "${work}/folder" RESULT_VARIABLE status OUTPUT_VARIABLE shown ERROR_VARIABLE errors TIMEOUT 60)
message("${shown}")
if(NOT status STREQUAL "0")
  message(FATAL_ERROR "${PROGRAM} did not end cleanly: ${status}\n${errors}")
endif()
string(REPLACE "|" ";" expected "${EXPECT}")
foreach(line IN LISTS expected)
  string(FIND "\n${shown}" "\n${line}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "${PROGRAM} did not show: ${line}\n${errors}")
  endif()
endforeach()
