# Installing the editions on Linux, and the Debian package of them (cpack -G DEB): each edition in bin, a menu entry
# that starts it in the survey folder under the user's documents folder, and the emblem as its icon; a Russian manual
# page for each program, and the guide, the copyright file and the changelog in the package's documentation folder.
include_guard(GLOBAL)
include(GNUInstallDirs)
include(${CMAKE_CURRENT_LIST_DIR}/../Edition.cmake)

# The folder, in the user's documents folder, that the menu entries start the program in.
set(ANKETA_SURVEY_FOLDER "Анкетирование")
# The menu entries start it by name, from the PATH; it starts the edition beside it.
set(ANKETA_LAUNCHER anketa-launch)
set(_anketa_linux_dir ${CMAKE_CURRENT_LIST_DIR})
# Who answers for the package: its Maintainer field, the contact of its copyright file and its changelog's signature.
set(ANKETA_MAINTAINER "Anketa developers <anketa@example.org>"
    CACHE STRING "The Debian package's maintainer: a name and an e-mail address in angle brackets")
if(NOT ANKETA_MAINTAINER MATCHES "^[^<>]+ <[^<>@ ]+@[^<>@ ]+>$")
  message(FATAL_ERROR "ANKETA_MAINTAINER must be 'Name <address>', not '${ANKETA_MAINTAINER}'")
endif()
# The date the manual pages carry: the release's, so that a page does not change from build to build.
set(ANKETA_MAN_DATE "2026-12-22")
set(_anketa_doc_dir ${CMAKE_INSTALL_DATADIR}/doc/anketa)

# Writes OUTPUT, compressed as Debian keeps documentation (gzip -9n: no name, no time), from the file INPUT.
function(anketa_gzip input output)
  add_custom_command(
    OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -E copy ${input} ${output}.plain
    COMMAND gzip -9nf ${output}.plain
    COMMAND ${CMAKE_COMMAND} -E rename ${output}.plain.gz ${output}
    DEPENDS ${input}
    VERBATIM)
endfunction()

# Installs the Russian manual page NAME.1 configured from TEMPLATE (section 1), and adds it to the man pages made.
# The programs speak Russian whatever the locale, so the page of the default language links to the Russian one.
function(anketa_man_page name template)
  set(page ${CMAKE_BINARY_DIR}/start/linux/man/${name}.1)
  configure_file(${template} ${page} @ONLY)
  anketa_gzip(${page} ${page}.gz)
  file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/start/linux/man/default)
  file(CREATE_LINK ../ru/man1/${name}.1.gz ${CMAKE_BINARY_DIR}/start/linux/man/default/${name}.1.gz SYMBOLIC)
  set_property(GLOBAL APPEND PROPERTY ANKETA_MAN_PAGES ${page}.gz)
  install(FILES ${page}.gz DESTINATION ${CMAKE_INSTALL_DATADIR}/man/ru/man1)
  install(FILES ${CMAKE_BINARY_DIR}/start/linux/man/default/${name}.1.gz DESTINATION ${CMAKE_INSTALL_DATADIR}/man/man1)
endfunction()

configure_file(${_anketa_linux_dir}/anketa-launch.in ${CMAKE_BINARY_DIR}/start/linux/anketa-launch @ONLY)
install(PROGRAMS ${CMAKE_BINARY_DIR}/start/linux/anketa-launch DESTINATION ${CMAKE_INSTALL_BINDIR})
anketa_man_page(anketa-launch ${_anketa_linux_dir}/man/anketa-launch.1.in)
anketa_man_page(survey-results ${_anketa_linux_dir}/man/survey-results.1.in)

# The copyright file and the changelog; the changelog's top entry is this version's.
configure_file(${_anketa_linux_dir}/copyright.in ${CMAKE_BINARY_DIR}/start/linux/copyright @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/start/linux/copyright DESTINATION ${_anketa_doc_dir})
file(STRINGS ${_anketa_linux_dir}/changelog.in _anketa_changelog_top LIMIT_COUNT 1)
if(NOT _anketa_changelog_top MATCHES "^anketa \\(${PROJECT_VERSION}\\) ")
  message(FATAL_ERROR "start/linux/changelog.in has no entry for version ${PROJECT_VERSION} at its top")
endif()
configure_file(${_anketa_linux_dir}/changelog.in ${CMAKE_BINARY_DIR}/start/linux/changelog @ONLY)
anketa_gzip(${CMAKE_BINARY_DIR}/start/linux/changelog ${CMAKE_BINARY_DIR}/start/linux/changelog.gz)
install(FILES ${CMAKE_BINARY_DIR}/start/linux/changelog.gz DESTINATION ${_anketa_doc_dir})

# The guide as one HTML page with its pictures, made where Python-Markdown is at hand; a build without it has none.
find_program(ANKETA_SYSTEM_PYTHON python3 PATHS /usr/bin NO_DEFAULT_PATH
             DOC "The system's Python, whose Python-Markdown makes the guide's HTML page")
set(_anketa_guide_docs "")
set(_anketa_no_markdown 1)
if(ANKETA_SYSTEM_PYTHON)
  execute_process(COMMAND ${ANKETA_SYSTEM_PYTHON} -c "import markdown" RESULT_VARIABLE _anketa_no_markdown
                  OUTPUT_QUIET ERROR_QUIET)
endif()
if(_anketa_no_markdown EQUAL 0)
  set(guide ${CMAKE_BINARY_DIR}/start/linux/guide-ru.html)
  file(GLOB _anketa_guide_pictures CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/docs/guide/*.png)
  add_custom_command(
    OUTPUT ${guide}
    COMMAND ${ANKETA_SYSTEM_PYTHON} ${PROJECT_SOURCE_DIR}/tools/guide-html.py ${PROJECT_SOURCE_DIR}/docs/guide-ru.md
            ${guide}
    DEPENDS ${PROJECT_SOURCE_DIR}/tools/guide-html.py ${PROJECT_SOURCE_DIR}/docs/guide-ru.md ${_anketa_guide_pictures}
    COMMENT "Making the guide's HTML page"
    VERBATIM)
  set(_anketa_guide_docs ${guide})
  install(FILES ${guide} DESTINATION ${_anketa_doc_dir})
else()
  message(STATUS "Python-Markdown was not found: the package will not carry the guide (Debian: python3-markdown)")
endif()

# The icons are made only where ImageMagick is at hand; a build without it installs none.
if(ANKETA_CONVERT)
  set(icons "")
  foreach(size 16 24 32 48 64 128 256)
    set(icon ${CMAKE_BINARY_DIR}/start/linux/icons/${size}x${size}/apps/anketa.png)
    anketa_emblem_command(${icon} -resize ${size}x${size})
    list(APPEND icons ${icon})
    install(FILES ${icon} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
  endforeach()
  add_custom_target(anketa_icons ALL DEPENDS ${icons})
else()
  message(STATUS "ImageMagick's convert was not found: the menu entries will have no icon (Debian: imagemagick)")
endif()

function(anketa_linux_install target anketaIndex categoryIndex)
  anketa_edition_texts(edition ${anketaIndex} ${categoryIndex})
  set(desktop ${CMAKE_BINARY_DIR}/start/linux/${target}.desktop)
  configure_file(${_anketa_linux_dir}/edition.desktop.in ${desktop} @ONLY)
  install(TARGETS ${target} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  install(FILES ${desktop} DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  string(TOUPPER ${target} TARGET_UPPER)
  anketa_man_page(${target} ${_anketa_linux_dir}/man/edition.1.in)
endfunction()

# Builds the manual pages, the changelog and the guide with the programs; call it once every edition is added.
function(anketa_linux_documents)
  get_property(pages GLOBAL PROPERTY ANKETA_MAN_PAGES)
  add_custom_target(anketa_documents ALL DEPENDS ${pages} ${CMAKE_BINARY_DIR}/start/linux/changelog.gz
                                                 ${_anketa_guide_docs})
endfunction()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME anketa)
set(CPACK_PACKAGE_VENDOR "${ANKETA_PRODUCT_NAME}")
set(CPACK_PACKAGE_CONTACT "${ANKETA_MAINTAINER}")
# The synopsis says what the package is for; the description's first paragraph, what it does.
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${ANKETA_PRODUCT_NAME} для школ: ответы в файлах *.dat")
# Lines of the package's long description.
string(CONCAT CPACK_PACKAGE_DESCRIPTION
       "Электронное анкетирование в образовании. Респонденты (родители, педагоги,\n"
       "обучающиеся) по очереди заполняют анкету на одном компьютере, каждая\n"
       "заполненная анкета сохраняется в свой файл *.dat.\n"
       ".\n"
       "Две программы для анкеты «Социальный опыт 6 класс»: anketa-student\n"
       "(обучающиеся) и anketa-parent (родители). Пункт меню запускает программу\n"
       "в папке «${ANKETA_SURVEY_FOLDER}» в документах пользователя.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION education)
# The Qt libraries from the programs' own dependencies; the fonts the forms ask for by their substitutes.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-user-dirs")
# The programs lose what Debian's own packages lose when stripped: the compiler's notes (.comment, .note).
set(CPACK_PRE_BUILD_SCRIPTS ${_anketa_linux_dir}/StripNotes.cmake)
set(CPACK_ANKETA_OBJCOPY ${CMAKE_OBJCOPY})
include(CPack)
