# Included by the install script, when the prefix is known (`cmake --install --prefix` sets it
# only then): writes the desktop entry and installs it. Under /usr and /usr/local the program is
# on every user's PATH and Exec names it alone; anywhere else, ~/.local among them, whose bin is
# on no PATH a fresh desktop session has, Exec gives its full path.
#   in: zm_desktop_in (the template), zm_desktop_dir (a folder of the build to write it in),
#       zm_bindir, zm_datadir (folders under the prefix), zm_app_id
set(zm_prefix "${CMAKE_INSTALL_PREFIX}")
if(zm_prefix MATCHES "^/usr(/local)?/*$")
  set(ZEMMAT_EXEC zemmat)
else()
  string(REGEX REPLACE "/+$" "" zm_prefix "${zm_prefix}")
  set(zm_exec "${zm_prefix}/${zm_bindir}/zemmat")
  # Quoted, as desktop entries require, when the path holds a character the
  # launcher would read as syntax: inside the quotes \ " ` $ take a backslash. % is a field code
  # even there and is doubled. Then the whole value is escaped as every string of the file is,
  # which doubles each backslash again.
  if(zm_exec MATCHES "[ \t\n\"'\\><~|&;$*?#()`]")
    string(REPLACE "\\" "\\\\" zm_exec "${zm_exec}")
    string(REPLACE "\"" "\\\"" zm_exec "${zm_exec}")
    string(REPLACE "`" "\\`" zm_exec "${zm_exec}")
    string(REPLACE "$" "\\$" zm_exec "${zm_exec}")
    set(zm_exec "\"${zm_exec}\"")
  endif()
  string(REPLACE "%" "%%" zm_exec "${zm_exec}")
  string(REPLACE "\\" "\\\\" zm_exec "${zm_exec}")
  set(ZEMMAT_EXEC "${zm_exec}")
endif()
configure_file("${zm_desktop_in}" "${zm_desktop_dir}/${zm_app_id}.desktop" @ONLY)
file(INSTALL DESTINATION "${CMAKE_INSTALL_PREFIX}/${zm_datadir}/applications" TYPE FILE
     FILES "${zm_desktop_dir}/${zm_app_id}.desktop")
