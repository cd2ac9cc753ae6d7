# Runs at install time: writes the desktop launcher with the absolute paths of the installed program
# and icon, which the launcher format needs. QF_DESKTOP_TEMPLATE names the template.
set(qf_dir "${CMAKE_INSTALL_PREFIX}")

# The launcher's quoting: inside double quotes a backslash, quote, backtick and dollar sign take a
# backslash; a percent sign would start a field code. On top of that, every backslash of the value
# is doubled, as for any string of the file.
set(qf_exe "${qf_dir}/quillforge")
string(REPLACE "\\" "\\\\" qf_exe "${qf_exe}")
string(REPLACE "\"" "\\\"" qf_exe "${qf_exe}")
string(REPLACE "`" "\\`" qf_exe "${qf_exe}")
string(REPLACE "$" "\\$" qf_exe "${qf_exe}")
string(REPLACE "%" "%%" qf_exe "${qf_exe}")
set(QF_DESKTOP_EXEC "\"${qf_exe}\"")
string(REPLACE "\\" "\\\\" QF_DESKTOP_EXEC "${QF_DESKTOP_EXEC}")

set(QF_DESKTOP_ICON "${qf_dir}/quillforge.png")
string(REPLACE "\\" "\\\\" QF_DESKTOP_ICON "${QF_DESKTOP_ICON}")

set(qf_desktop "$ENV{DESTDIR}${qf_dir}/quillforge.desktop")
message(STATUS "Installing: ${qf_desktop}")
configure_file("${QF_DESKTOP_TEMPLATE}" "${qf_desktop}" @ONLY)
# File managers start a launcher outside the menus only when it is executable.
file(CHMOD "${qf_desktop}" PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
     WORLD_READ WORLD_EXECUTE)
