# What an edition says of itself outside the program: its name and description for the Windows version information
# and the Linux menu, and the emblem (start/emblem.png) as its icons, made with ImageMagick at build time.
include_guard(GLOBAL)

set(ANKETA_PRODUCT_NAME "Программа электронного анкетирования")
# The items of the start form's questionnaire and category boxes.
set(ANKETA_ANKETA_ITEMS
    "Социальный опыт ДОУ" "Социальный опыт 1 класс" "Социальный опыт 4 класс" "Социальный опыт 6 класс"
    "Социальный опыт 9 класс" "Социальный опыт 11 класс" "Удовлетворенность дополнительным образованием"
    "Удовлетворенность дошкольным образованием" "Удовлетворенность общим образованием")
set(ANKETA_CATEGORY_ITEMS "Родитель" "Педагог" "Обучающийся")

# Sets ${prefix}_ANKETA and ${prefix}_CATEGORY to the texts an edition locks on its start form.
macro(anketa_edition_texts prefix anketaIndex categoryIndex)
  list(GET ANKETA_ANKETA_ITEMS ${anketaIndex} ${prefix}_ANKETA)
  list(GET ANKETA_CATEGORY_ITEMS ${categoryIndex} ${prefix}_CATEGORY)
endmacro()

include(${PROJECT_SOURCE_DIR}/cmake/ImageMagick.cmake)
set(ANKETA_EMBLEM ${CMAKE_CURRENT_LIST_DIR}/emblem.png)
# Its width and height from the PNG header: the square canvas takes the larger.
file(READ ${ANKETA_EMBLEM} _anketa_emblem_size OFFSET 16 LIMIT 8 HEX)
string(SUBSTRING ${_anketa_emblem_size} 0 8 _anketa_width)
string(SUBSTRING ${_anketa_emblem_size} 8 8 _anketa_height)
math(EXPR _anketa_width "0x${_anketa_width}")
math(EXPR _anketa_height "0x${_anketa_height}")
set(ANKETA_EMBLEM_SQUARE ${_anketa_width})
if(_anketa_height GREATER _anketa_width)
  set(ANKETA_EMBLEM_SQUARE ${_anketa_height})
endif()

# Adds the command that writes OUTPUT: the emblem on a transparent square canvas, then the given options.
function(anketa_emblem_command output)
  if(NOT ANKETA_CONVERT)
    message(FATAL_ERROR "ImageMagick's convert makes the icons from the emblem (Debian: imagemagick)")
  endif()
  get_filename_component(dir ${output} DIRECTORY)
  set(square ${ANKETA_EMBLEM_SQUARE}x${ANKETA_EMBLEM_SQUARE})
  add_custom_command(
    OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${dir}
    COMMAND ${ANKETA_CONVERT} ${ANKETA_EMBLEM} -background none -gravity center -extent ${square} ${ARGN}
            -define png:exclude-chunks=date,time +set date:create +set date:modify ${output}
    DEPENDS ${ANKETA_EMBLEM}
    COMMENT "Making ${output} from the emblem"
    VERBATIM)
endfunction()
