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

# The resources of a program: its description in the version information, the manifest's settings (an
# <asmv3:application> block or nothing) and its dependencies (the themed controls or nothing).
function(_anketa_program_resources target description settings dependency)
  set(ANKETA_EDITION_TARGET ${target})
  set(ANKETA_EDITION_DESCRIPTION "${description}")
  set(ANKETA_MANIFEST_SETTINGS "${settings}")
  set(ANKETA_MANIFEST_DEPENDENCY "${dependency}")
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
  set(dir ${CMAKE_BINARY_DIR}/start/windows/${target})
  set(ANKETA_MANIFEST ${dir}/${target}.manifest)
  configure_file(${_anketa_windows_dir}/anketa.manifest.in ${ANKETA_MANIFEST} @ONLY)
  configure_file(${_anketa_windows_dir}/edition.rc.in ${dir}/${target}.rc @ONLY)
  set_source_files_properties(${dir}/${target}.rc PROPERTIES OBJECT_DEPENDS "${ANKETA_ICON};${ANKETA_MANIFEST}")
  target_sources(${target} PRIVATE ${dir}/${target}.rc)
  add_dependencies(${target} anketa_icon)
  target_link_options(${target} PRIVATE $<$<CONFIG:Release>:-s>)
endfunction()

function(anketa_windows_resources target anketaIndex categoryIndex)
  anketa_edition_texts(edition ${anketaIndex} ${categoryIndex})
  set(settings "")
  if(ANKETA_WIN32_DPI_AWARE)
    set(settings
        "  <asmv3:application>\n    <asmv3:windowsSettings>\n"
        "      <dpiAware xmlns=\"http://schemas.microsoft.com/SMI/2005/WindowsSettings\">true/pm</dpiAware>\n"
        "      <dpiAwareness xmlns=\"http://schemas.microsoft.com/SMI/2016/WindowsSettings\">PerMonitorV2</dpiAwareness>\n"
        "    </asmv3:windowsSettings>\n  </asmv3:application>\n")
    string(JOIN "" settings ${settings})
  endif()
  set(dependency
      "  <!-- Themed controls. -->\n  <dependency>\n    <dependentAssembly>\n"
      "      <assemblyIdentity type=\"win32\" name=\"Microsoft.Windows.Common-Controls\" version=\"6.0.0.0\"\n"
      "                        processorArchitecture=\"*\" publicKeyToken=\"6595b64144ccf1df\" language=\"*\"/>\n"
      "    </dependentAssembly>\n  </dependency>\n")
  string(JOIN "" dependency ${dependency})
  _anketa_program_resources(${target} "${ANKETA_PRODUCT_NAME}: ${edition_ANKETA}, ${edition_CATEGORY}" "${settings}"
                            "${dependency}")
endfunction()

# The results tool, a console program: paths longer than MAX_PATH (archives deep in folders of folders), and UTF-8
# as the code page of the narrow calls, so that the system's own messages it passes on are UTF-8 as its are.
function(anketa_windows_tool_resources target description)
  set(settings
      "  <asmv3:application>\n    <asmv3:windowsSettings>\n"
      "      <longPathAware xmlns=\"http://schemas.microsoft.com/SMI/2016/WindowsSettings\">true</longPathAware>\n"
      "      <activeCodePage xmlns=\"http://schemas.microsoft.com/SMI/2019/WindowsSettings\">UTF-8</activeCodePage>\n"
      "    </asmv3:windowsSettings>\n  </asmv3:application>\n")
  string(JOIN "" settings ${settings})
  _anketa_program_resources(${target} "${ANKETA_PRODUCT_NAME}: ${description}" "${settings}" "")
endfunction()
