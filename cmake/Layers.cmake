# Each layer's headers are reached only through a staged include folder that holds just that layer, so that
# `#include "engine/AnswerForm.h"` compiles only in targets that link the engine, and includes name their layer.
function(anketa_layer_headers target scope layer)
  set(root ${CMAKE_BINARY_DIR}/layers/${layer})
  if(NOT EXISTS ${root}/${layer})
    get_filename_component(parent ${root}/${layer} DIRECTORY) # a nested layer such as survey-results/formats
    file(MAKE_DIRECTORY ${parent})
    file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${layer} ${root}/${layer} SYMBOLIC)
  endif()
  target_include_directories(${target} ${scope} ${root})
endfunction()
