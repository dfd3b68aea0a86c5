# Fails when the firmware links any of the compiler's floating-point helpers (__aeabi_f*, __aeabi_d*).
execute_process(COMMAND ${NM} ${ELF} OUTPUT_VARIABLE symbols COMMAND_ERROR_IS_FATAL ANY)
string(REGEX MATCHALL "__aeabi_(d|f)[a-z0-9]+|__aeabi_u?[il]2[df]" found "${symbols}")
if(found)
  list(REMOVE_DUPLICATES found)
  message(FATAL_ERROR "firmware links floating-point code: ${found}")
endif()
