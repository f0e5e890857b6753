# Runs the case printer natively and as WebAssembly and fails unless both
# print the same bytes. -DNATIVE=<program> -DWASM=<program.js> -DRUNNER=<node ...>
execute_process(COMMAND ${NATIVE} OUTPUT_FILE calc_cases_native.txt RESULT_VARIABLE native_status)
separate_arguments(runner UNIX_COMMAND "${RUNNER}")
execute_process(COMMAND ${runner} ${WASM} OUTPUT_FILE calc_cases_wasm.txt RESULT_VARIABLE wasm_status)
# Into a pipe as well: the program must end only once every byte is out.
execute_process(COMMAND ${runner} ${WASM} COMMAND cat OUTPUT_FILE calc_cases_wasm_piped.txt
                RESULT_VARIABLE piped_status)
if(NOT native_status EQUAL 0 OR NOT wasm_status EQUAL 0 OR NOT piped_status EQUAL 0)
  message(FATAL_ERROR "case printer failed: native ${native_status}, wasm ${wasm_status}, "
                      "wasm into a pipe ${piped_status}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files calc_cases_wasm.txt
                calc_cases_wasm_piped.txt RESULT_VARIABLE piped_differ)
if(NOT piped_differ EQUAL 0)
  file(SIZE calc_cases_wasm.txt whole)
  file(SIZE calc_cases_wasm_piped.txt piped)
  message(FATAL_ERROR "into a pipe the wasm case printer wrote ${piped} of ${whole} bytes")
endif()
file(STRINGS calc_cases_native.txt native_lines)
list(LENGTH native_lines count)
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files calc_cases_native.txt calc_cases_wasm.txt
                RESULT_VARIABLE differ)
if(NOT differ EQUAL 0)
  execute_process(COMMAND diff calc_cases_native.txt calc_cases_wasm.txt OUTPUT_VARIABLE difference)
  string(SUBSTRING "${difference}" 0 3000 difference)
  message(FATAL_ERROR "native and wasm outputs differ:\n${difference}")
endif()
message(STATUS "native and wasm agree on all ${count} lines")
