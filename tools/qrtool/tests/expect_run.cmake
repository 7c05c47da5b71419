# Runs a command and checks its exit code exactly (a crash is a failure, whatever it
# printed), and optionally its standard output against a pattern. Standard input may
# come from a file and standard output may go to one.
#   cmake -DEXIT_CODE=N [-DINPUT=FILE] [-DOUTPUT=FILE] [-DOUTPUT_MATCHES=REGEX]
#         -P expect_run.cmake -- COMMAND [ARG ...]
set(command)
set(collecting FALSE)
math(EXPR last "${CMAKE_ARGC} - 1")
foreach(i RANGE ${last})
  if(collecting)
    list(APPEND command "${CMAKE_ARGV${i}}")
  elseif(CMAKE_ARGV${i} STREQUAL "--")
    set(collecting TRUE)
  endif()
endforeach()
if(NOT command)
  message(FATAL_ERROR "no command after --")
endif()

set(io)
if(DEFINED INPUT)
  list(APPEND io INPUT_FILE "${INPUT}")
endif()
if(DEFINED OUTPUT)
  list(APPEND io OUTPUT_FILE "${OUTPUT}")
else()
  list(APPEND io OUTPUT_VARIABLE output)
endif()
execute_process(COMMAND ${command} ${io} ERROR_VARIABLE errors RESULT_VARIABLE result)

if(NOT result STREQUAL "${EXIT_CODE}")
  message(FATAL_ERROR "exit ${result}, expected ${EXIT_CODE}\n${errors}")
endif()
if(DEFINED OUTPUT_MATCHES AND NOT output MATCHES "${OUTPUT_MATCHES}")
  message(FATAL_ERROR "standard output does not match '${OUTPUT_MATCHES}':\n${output}")
endif()
message(STATUS "exit ${result} as expected")
