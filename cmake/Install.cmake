# The program directory as it ships: the executables with configs/config.ini, the two documents, an
# empty Languages/ and Qt's Russian catalogue in translations/ beside them, the licences of what it
# ships besides its own code, plus on Linux a desktop launcher, its AppStream metadata and the icon.
# The program finds all of it next to itself, so the directory works wherever it is put. The
# documents beside the built executables come from RuntimeDocuments.cmake, Qt's catalogue from
# QtCatalogue.cmake, the tests of the installed folder from tests/install/.
#
# The icons in dist/ come from quillforge.svg:
#   convert -background none quillforge.svg -resize 256x256 -strip PNG32:quillforge.png
#   convert quillforge.png -define icon:auto-resize=256,128,64,48,32,24,16 quillforge.ico

foreach(target quillforge quillforge-cli)
  if(NOT TARGET ${target})
    continue()
  endif()
  install(TARGETS ${target} RUNTIME DESTINATION .)
  # Qt from the system needs no search path; a Qt of its own installation is found where the build
  # found it.
  set_target_properties(${target} PROPERTIES INSTALL_RPATH_USE_LINK_PATH ON)
endforeach()
install(FILES ${PROJECT_SOURCE_DIR}/configs/config.ini DESTINATION configs)
install(FILES ${QF_RUNTIME_DIR}/readme.txt ${QF_RUNTIME_DIR}/License.txt DESTINATION .)
install(DIRECTORY DESTINATION Languages)
if(TARGET quillforge)
  install(FILES ${QF_RUNTIME_DIR}/translations/qtbase_ru.qm DESTINATION translations)
endif()

if(TARGET quillforge AND UNIX AND NOT APPLE)
  install(FILES ${QF_DIST_DIR}/quillforge.png ${QF_DIST_DIR}/quillforge.svg DESTINATION .)
  install(CODE "set(QF_DESKTOP_TEMPLATE \"${QF_DIST_DIR}/quillforge.desktop.in\")
                set(QF_DESKTOP_COMMENT \"${PROJECT_DESCRIPTION}\")")
  install(SCRIPT ${CMAKE_CURRENT_LIST_DIR}/InstallDesktopEntry.cmake)

  # AppStream metadata for software centres, beside the launcher it describes. A screenshot must be
  # a web address; the project publishes docs/main-window.png at the one given here.
  set(QF_SCREENSHOT_URL "https://quillforge.example/docs/main-window.png" CACHE STRING
      "Web address of docs/main-window.png, for the AppStream metadata")
  set(QF_APPSTREAM_ID org.quillforge.quillforge)
  configure_file(${QF_DIST_DIR}/quillforge.metainfo.xml.in ${CMAKE_BINARY_DIR}/${QF_APPSTREAM_ID}.metainfo.xml @ONLY)
  install(FILES ${CMAKE_BINARY_DIR}/${QF_APPSTREAM_ID}.metainfo.xml DESTINATION .)
endif()

if(TARGET quillforge AND WIN32 AND NOT CMAKE_CROSSCOMPILING)
  # Qt was found in ui/; its install paths are needed here as well.
  find_package(Qt6 6.4 REQUIRED COMPONENTS Core)
  find_program(QF_WINDEPLOYQT NAMES windeployqt6 windeployqt-qt6 windeployqt
               HINTS ${QT6_INSTALL_PREFIX}/${QT6_INSTALL_BINS} ${QT6_INSTALL_PREFIX}/bin)
  get_filename_component(qf_compiler_bin ${CMAKE_CXX_COMPILER} DIRECTORY)
  install(CODE "set(QF_WINDEPLOYQT \"${QF_WINDEPLOYQT}\")
                set(QF_DLL_DIRS \"${qf_compiler_bin}\" \"${QT6_INSTALL_PREFIX}/${QT6_INSTALL_BINS}\")")
  install(SCRIPT ${CMAKE_CURRENT_LIST_DIR}/InstallWindowsRuntime.cmake)
endif()

if(TARGET quillforge AND WIN32 AND CMAKE_CROSSCOMPILING)
  # The Qt built for MinGW-w64 and the compiler's runtime, as ui/ lists them. The runtime DLLs come
  # with their debugging information (libstdc++ alone is over 20 MB), which --strip removes.
  get_target_property(runtime quillforge QF_RUNTIME_FILES)
  set(installed)
  foreach(entry IN LISTS runtime)
    string(REPLACE "|" ";" parts "${entry}")
    list(GET parts 0 folder)
    list(GET parts 1 dll)
    install(FILES ${dll} DESTINATION ${folder})
    get_filename_component(name ${dll} NAME)
    list(APPEND installed "${folder}/${name}")
  endforeach()
  install(CODE "if(CMAKE_INSTALL_DO_STRIP)
                  foreach(dll ${installed})
                    execute_process(COMMAND \"${CMAKE_STRIP}\" --strip-unneeded
                                            \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/\${dll}\"
                                    COMMAND_ERROR_IS_FATAL ANY)
                  endforeach()
                endif()")

  # The portable folder dist/quillforge/ and its zip, which is what players download: the same commit
  # gives the same zip, byte for byte, and the build prints its SHA-256. Debian's own Python first, for
  # its zlib is what the bytes of the deflated entries were checked with.
  find_program(QF_PYTHON3 python3 PATHS /usr/bin NO_DEFAULT_PATH)
  find_program(QF_PYTHON3 python3 REQUIRED)
  set(zip ${CMAKE_BINARY_DIR}/quillforge-${PROJECT_VERSION}-windows-x64.zip)
  add_custom_target(windows_zip
    COMMAND ${CMAKE_COMMAND} -E rm -rf dist ${zip} ${zip}.sha256
    # strip writes the time of its run into an executable it rewrites, unless SOURCE_DATE_EPOCH says
    # otherwise: 0 keeps what the linker wrote (no time).
    COMMAND ${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=0
            ${CMAKE_COMMAND} --install . --prefix ${CMAKE_BINARY_DIR}/dist/quillforge --strip
    COMMAND ${QF_PYTHON3} ${CMAKE_CURRENT_LIST_DIR}/ReproducibleZip.py dist/quillforge ${zip} ${PROJECT_SOURCE_DIR}
    WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
    COMMENT "Packing ${zip}"
    VERBATIM)
  add_dependencies(windows_zip quillforge quillforge-cli)
endif()

# The licences of what the folder ships besides quillforge's own code, as ThirdPartyLicences.txt lists
# them. Written last, when every file whose line there names them is in the folder.
if(UNIX AND NOT APPLE OR WIN32 AND CMAKE_CROSSCOMPILING)
  set(qf_licence_settings "set(QF_LICENCE_TABLE \"${CMAKE_CURRENT_LIST_DIR}/ThirdPartyLicences.txt\")
                           set(QF_CXX_COMPILER \"${CMAKE_CXX_COMPILER}\")")
  if(WIN32)
    string(APPEND qf_licence_settings "
      set(QF_LICENCE_PLATFORM windows)
      set(QF_LICENCE_FOR_NOTEPAD ON)")
  else()
    string(APPEND qf_licence_settings "
      set(QF_LICENCE_PLATFORM linux)
      set(QF_LICENCE_FOR_NOTEPAD OFF)")
  endif()
  if(WIN32 AND qf_qt_prefix)
    # What the Qt of the folder was built from, as scripts/build-qt-mingw.sh built it.
    execute_process(COMMAND bash ${qf_qt_script} --describe OUTPUT_VARIABLE qt_description
                    COMMAND_ERROR_IS_FATAL ANY)
    string(REGEX MATCH "qt_version=([^\n]*)" _ "${qt_description}")
    set(qt_version ${CMAKE_MATCH_1})
    string(REGEX MATCH "debian_version=([^\n]*)" _ "${qt_description}")
    set(qt_debian_version ${CMAKE_MATCH_1})
    string(REPLACE "+" "%2B" qt_debian_version_url "${qt_debian_version}")
    string(REGEX MATCHALL "option=[^\n]*" qt_options "${qt_description}")
    list(TRANSFORM qt_options REPLACE "^option=" "")
    string(APPEND qf_licence_settings "
      set(QF_QT_LICENCE_DIR \"${qf_qt_prefix}/licenses\")
      set(QF_QT_SOURCE_TEMPLATE \"${QF_DIST_DIR}/Qt-source.txt.in\")
      set(QF_QT_VERSION \"${qt_version}\")
      set(QF_QT_DEBIAN_VERSION \"${qt_debian_version}\")
      set(QF_QT_DEBIAN_VERSION_URL \"${qt_debian_version_url}\")
      set(QF_QT_OPTIONS \"${qt_options}\")")
  endif()
  install(CODE "${qf_licence_settings}")
  install(SCRIPT ${CMAKE_CURRENT_LIST_DIR}/InstallLicences.cmake)
endif()
