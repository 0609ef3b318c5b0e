# Starts the editor and expects it to be still running when the timeout ends
# it: a crash or an early exit during start-up fails the test.
execute_process(COMMAND ${EDITOR} TIMEOUT 3 RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT result MATCHES "timeout")
    message(FATAL_ERROR "The editor ended during start-up (${result}):\n${out}\n${err}")
endif()
