# Starts one edition as people start it, offscreen, with the start check of StartCheck.cpp loaded into it: the
# edition must show its start form as expected and end by itself with status 0 once the form is closed.
#   cmake -DPROGRAM=<edition> -DPLUGINS=<folder holding generic/> -DEXPECT=<line>|<line>... -P RunEdition.cmake
# Each expected line must begin a line of what the check prints.
set(ENV{QT_QPA_PLATFORM} offscreen)
set(ENV{QT_PLUGIN_PATH} "${PLUGINS}")
set(ENV{QT_QPA_GENERIC_PLUGINS} anketa-start-check)
execute_process(COMMAND "${PROGRAM}" RESULT_VARIABLE status OUTPUT_VARIABLE shown ERROR_VARIABLE errors TIMEOUT 60)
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
