# Qt's own Russian texts (a line edit's context menu, the buttons of Qt's dialogs): Qt's catalogue
# qtbase_ru.qm from Debian's qt6-translations-l10n, beside the built executables in translations/ as
# the install rules ship it (Install.cmake), where the program loads it from (ui/QFApplication.cpp).
# A catalogue is keyed by Qt's English texts, which change between versions: it must be of the Qt
# the program runs on, on Windows the one built from Debian's source of the same version.
find_file(QF_QT_CATALOGUE qtbase_ru.qm PATHS /usr/share/qt6/translations NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
if(NOT QF_QT_CATALOGUE)
  message(FATAL_ERROR "Qt's Russian catalogue /usr/share/qt6/translations/qtbase_ru.qm is missing: "
                      "run scripts/setup.sh (Debian's qt6-translations-l10n)")
endif()
execute_process(COMMAND dpkg-query -W -f=\${Version} qt6-translations-l10n
                OUTPUT_VARIABLE qf_catalogue_version RESULT_VARIABLE qf_catalogue_unknown)
# 6.4.2-1, or with an epoch 1:6.4.2-1: the upstream version is what counts.
string(REGEX REPLACE "^[0-9]+:" "" qf_catalogue_version "${qf_catalogue_version}")
string(REGEX REPLACE "[-+~].*$" "" qf_catalogue_version "${qf_catalogue_version}")
if(NOT qf_catalogue_unknown AND NOT qf_catalogue_version VERSION_EQUAL Qt6Core_VERSION)
  message(FATAL_ERROR "Qt's catalogue ${QF_QT_CATALOGUE} is of Qt ${qf_catalogue_version}, the program's Qt "
                      "is ${Qt6Core_VERSION}: install the qt6-translations-l10n of that version")
endif()
configure_file(${QF_QT_CATALOGUE} ${QF_RUNTIME_DIR}/translations/qtbase_ru.qm COPYONLY)
