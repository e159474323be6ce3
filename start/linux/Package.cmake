# Installing the editions on Linux, and the Debian package of them (cpack -G DEB): each edition in bin, a menu entry
# that starts it in the survey folder under the user's documents folder, and the emblem as its icon.
include_guard(GLOBAL)
include(GNUInstallDirs)
include(${CMAKE_CURRENT_LIST_DIR}/../Edition.cmake)

# The folder, in the user's documents folder, that the menu entries start the program in.
set(ANKETA_SURVEY_FOLDER "Анкетирование")
# The menu entries start it by name, from the PATH; it starts the edition beside it.
set(ANKETA_LAUNCHER anketa-launch)
set(_anketa_linux_dir ${CMAKE_CURRENT_LIST_DIR})

configure_file(${_anketa_linux_dir}/anketa-launch.in ${CMAKE_BINARY_DIR}/start/linux/anketa-launch @ONLY)
install(PROGRAMS ${CMAKE_BINARY_DIR}/start/linux/anketa-launch DESTINATION ${CMAKE_INSTALL_BINDIR})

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
endfunction()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME anketa)
set(CPACK_PACKAGE_VENDOR "${ANKETA_PRODUCT_NAME}")
set(CPACK_PACKAGE_CONTACT "Anketa developers <anketa@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${ANKETA_PRODUCT_NAME}")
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
include(CPack)
