# Windows resources of an edition: the emblem as its icon, version information and the application manifest,
# compiled by windres into the .exe; the release build is stripped.
include_guard(GLOBAL)
enable_language(RC)

option(ANKETA_WIN32_DPI_AWARE "Declare per-monitor DPI awareness in the manifest (the backend scales the forms by it)" ON)

include(${CMAKE_CURRENT_LIST_DIR}/../Edition.cmake)

set(_anketa_windows_dir ${CMAKE_CURRENT_LIST_DIR})
set(ANKETA_ICON ${CMAKE_BINARY_DIR}/start/windows/anketa.ico)
# Windows Explorer picks the size it needs: 16 and 32 for lists, 48 for icons, 256 for large icons.
anketa_emblem_command(${ANKETA_ICON} -define icon:auto-resize=256,48,32,16)
add_custom_target(anketa_icon DEPENDS ${ANKETA_ICON})

function(anketa_windows_resources target anketaIndex categoryIndex)
  anketa_edition_texts(edition ${anketaIndex} ${categoryIndex})
  set(ANKETA_EDITION_TARGET ${target})
  set(ANKETA_EDITION_DESCRIPTION "${ANKETA_PRODUCT_NAME}: ${edition_ANKETA}, ${edition_CATEGORY}")
  set(parts "")
  foreach(part MAJOR MINOR PATCH TWEAK)
    if(PROJECT_VERSION_${part} STREQUAL "")
      list(APPEND parts 0)
    else()
      list(APPEND parts ${PROJECT_VERSION_${part}})
    endif()
  endforeach()
  list(JOIN parts "," ANKETA_VERSION_COMMAS)
  list(JOIN parts "." ANKETA_VERSION_QUAD)
  set(ANKETA_MANIFEST_DPI "")
  if(ANKETA_WIN32_DPI_AWARE)
    set(ANKETA_MANIFEST_DPI
        "  <asmv3:application>\n    <asmv3:windowsSettings>\n"
        "      <dpiAware xmlns=\"http://schemas.microsoft.com/SMI/2005/WindowsSettings\">true/pm</dpiAware>\n"
        "      <dpiAwareness xmlns=\"http://schemas.microsoft.com/SMI/2016/WindowsSettings\">PerMonitorV2</dpiAwareness>\n"
        "    </asmv3:windowsSettings>\n  </asmv3:application>\n")
    string(JOIN "" ANKETA_MANIFEST_DPI ${ANKETA_MANIFEST_DPI})
  endif()
  set(dir ${CMAKE_BINARY_DIR}/start/windows/${target})
  set(ANKETA_MANIFEST ${dir}/${target}.manifest)
  configure_file(${_anketa_windows_dir}/anketa.manifest.in ${ANKETA_MANIFEST} @ONLY)
  configure_file(${_anketa_windows_dir}/edition.rc.in ${dir}/${target}.rc @ONLY)
  set_source_files_properties(${dir}/${target}.rc PROPERTIES OBJECT_DEPENDS "${ANKETA_ICON};${ANKETA_MANIFEST}")
  target_sources(${target} PRIVATE ${dir}/${target}.rc)
  add_dependencies(${target} anketa_icon)
  target_link_options(${target} PRIVATE $<$<CONFIG:Release>:-s>)
endfunction()
