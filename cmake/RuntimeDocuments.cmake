# The shipped documents and the empty Languages/ beside the built executables, written at configure
# time, so a run from the build directory opens them as an installed one does; the install rules take
# the documents from here. Notepad before Windows 10 reads UTF-8 only with a byte order mark and breaks
# lines only at CR LF.
set(QF_DIST_DIR ${PROJECT_SOURCE_DIR}/dist)

foreach(doc readme.txt License.txt)
  set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${QF_DIST_DIR}/${doc})
  file(READ ${QF_DIST_DIR}/${doc} text)
  if(WIN32)
    string(REPLACE "\n" "\r\n" text "${text}")
    string(ASCII 239 187 191 bom)
    string(PREPEND text "${bom}")
  endif()
  set(out ${QF_RUNTIME_DIR}/${doc})
  set(old "")
  if(EXISTS ${out})
    file(READ ${out} old)
  endif()
  if(NOT old STREQUAL text)
    file(WRITE ${out} "${text}")
  endif()
endforeach()
file(MAKE_DIRECTORY ${QF_RUNTIME_DIR}/Languages)
