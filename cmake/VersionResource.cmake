# Version resources for the Windows binaries, all from the project's one version
# number (project(... VERSION x.y.z) in the top-level CMakeLists).
#
#   pd_version_resource(<target> "<file description>" [PRODUCT <name>])
#
# PRODUCT defaults to the binary's own name (ParcelDesk for ParcelDesk.dll). Does
# nothing outside the Windows build.

set(PD_COMPANY "Lanvo" CACHE STRING "Company name in the binaries' version resources")
set(_pd_version_template ${CMAKE_CURRENT_LIST_DIR}/version_resource.rc.in)

function(pd_version_resource target description)
  if(NOT WIN32)
    return()
  endif()
  cmake_parse_arguments(PARSE_ARGV 2 arg "" "PRODUCT" "")
  if(arg_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "pd_version_resource: unexpected arguments ${arg_UNPARSED_ARGUMENTS}")
  endif()

  get_target_property(type ${target} TYPE)
  get_target_property(stem ${target} OUTPUT_NAME)
  if(NOT stem)
    set(stem ${target})
  endif()
  if(type STREQUAL "SHARED_LIBRARY" OR type STREQUAL "MODULE_LIBRARY")
    set(PD_FILE_TYPE VFT_DLL)
    set(PD_ORIGINAL_FILENAME "${stem}.dll")
  elseif(type STREQUAL "EXECUTABLE")
    set(PD_FILE_TYPE VFT_APP)
    set(PD_ORIGINAL_FILENAME "${stem}.exe")
  else()
    message(FATAL_ERROR "pd_version_resource: ${target} is neither a program nor a DLL")
  endif()

  # Four-part numbers: the missing parts count as 0 (1.2 is 1.2.0.0).
  set(parts)
  foreach(part MAJOR MINOR PATCH TWEAK)
    set(value "${PROJECT_VERSION_${part}}")
    if(value STREQUAL "")
      set(value 0)
    endif()
    if(NOT value MATCHES "^[0-9]+$" OR value GREATER 65535)
      message(FATAL_ERROR "pd_version_resource: version part ${part} '${value}' is not 0..65535")
    endif()
    list(APPEND parts ${value})
  endforeach()
  list(JOIN parts "," PD_VERSION_COMMAS)
  list(JOIN parts "." PD_VERSION_DOTS)

  if(arg_PRODUCT)
    set(PD_PRODUCT "${arg_PRODUCT}")
  else()
    set(PD_PRODUCT "${stem}")
  endif()
  set(PD_FILE_DESCRIPTION "${description}")
  set(PD_INTERNAL_NAME "${stem}")
  set(PD_COMPANY "${PD_COMPANY}")
  set(PD_COPYRIGHT "Copyright (C) ${PD_COMPANY}")
  # The resource compiler reads this file as text: no quote may end a value early.
  foreach(text PD_PRODUCT PD_FILE_DESCRIPTION PD_COMPANY)
    if("${${text}}" MATCHES "[\"\\\\]")
      message(FATAL_ERROR "pd_version_resource: ${text} of ${target} holds a quote or backslash")
    endif()
  endforeach()

  set(rc ${CMAKE_CURRENT_BINARY_DIR}/${target}_version.rc)
  configure_file(${_pd_version_template} ${rc} @ONLY)
  target_sources(${target} PRIVATE ${rc})
endfunction()
