# Each layer's headers are reached only through a staged include folder that holds just that layer, so that
# `#include "engine/AnswerForm.h"` compiles only in targets that link the engine, and includes name their layer.
# A layer with folders beneath it that the others must not see (the form layer, whose backends' headers are their
# own) stages with TOP_ONLY the headers at its top alone; such a folder is staged as a layer of its own.
function(anketa_layer_headers target scope layer)
  cmake_parse_arguments(PARSE_ARGV 3 arg "TOP_ONLY" "" "")
  if(arg_TOP_ONLY)
    # A folder of its own, never a link into the sources: the links to the headers are made in it.
    set(root ${CMAKE_BINARY_DIR}/layers/${layer}.top)
    file(MAKE_DIRECTORY ${root}/${layer})
    file(GLOB headers CONFIGURE_DEPENDS RELATIVE ${PROJECT_SOURCE_DIR}/${layer} ${PROJECT_SOURCE_DIR}/${layer}/*.h)
    foreach(header IN LISTS headers)
      if(NOT EXISTS ${root}/${layer}/${header})
        file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${layer}/${header} ${root}/${layer}/${header} SYMBOLIC)
      endif()
    endforeach()
  else()
    set(root ${CMAKE_BINARY_DIR}/layers/${layer})
    if(NOT EXISTS ${root}/${layer})
      get_filename_component(parent ${root}/${layer} DIRECTORY) # a nested layer such as survey-results/formats
      file(MAKE_DIRECTORY ${parent})
      file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${layer} ${root}/${layer} SYMBOLIC)
    endif()
  endif()
  target_include_directories(${target} ${scope} ${root})
endfunction()
