# Runs a command and checks its exit code exactly (a crash is a failure, whatever it
# printed), and optionally its standard output against a pattern. Standard input may
# come from a file and standard output may go to one.
#   cmake -DCOMMAND=PROGRAM|ARG|... -DEXIT_CODE=N [-DINPUT=FILE] [-DOUTPUT=FILE]
#         [-DOUTPUT_MATCHES=REGEX] -P expect_run.cmake
# The command's words are separated by "|": cmake itself would take words such as -i
# given after the script as its own options.
string(REPLACE "|" ";" command "${COMMAND}")
if(NOT command)
  message(FATAL_ERROR "no COMMAND given")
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
