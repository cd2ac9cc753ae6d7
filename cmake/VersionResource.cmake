# Each folder that makes an executable includes it: the language and the template are set per folder.
include_guard(DIRECTORY)

# The Windows version resource (the numbers and texts Explorer shows in a file's properties).
# qf_add_version_resource(<target> <original file name>) adds it to an executable; elsewhere it
# does nothing, so callers need no platform test of their own.
if(WIN32)
  enable_language(RC)
endif()

set(QF_VERSION_RESOURCE_TEMPLATE ${CMAKE_CURRENT_LIST_DIR}/VersionResource.rc.in)

function(qf_add_version_resource target original_filename)
  if(NOT WIN32)
    return()
  endif()
  set(QF_RC_VERSION_DOTS
      "${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}.${PROJECT_VERSION_PATCH}.${PROJECT_VERSION_TWEAK}")
  set(QF_RC_VERSION_COMMAS
      "${PROJECT_VERSION_MAJOR},${PROJECT_VERSION_MINOR},${PROJECT_VERSION_PATCH},${PROJECT_VERSION_TWEAK}")
  # Anything before a release (stage 4) says it is a pre-release.
  if(QF_VERSION_STAGE EQUAL 4)
    set(QF_RC_FILEFLAGS 0)
  else()
    set(QF_RC_FILEFLAGS VS_FF_PRERELEASE)
  endif()
  set(QF_RC_DESCRIPTION "${PROJECT_DESCRIPTION}")
  set(QF_RC_ORIGINAL_FILENAME ${original_filename})
  get_filename_component(QF_RC_INTERNAL_NAME ${original_filename} NAME_WE)
  set(rc ${CMAKE_CURRENT_BINARY_DIR}/${target}_version.rc)
  configure_file(${QF_VERSION_RESOURCE_TEMPLATE} ${rc} @ONLY)
  target_sources(${target} PRIVATE ${rc})
endfunction()
