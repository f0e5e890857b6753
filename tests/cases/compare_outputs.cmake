# Runs the case printer natively and as WebAssembly, each writing its file,
# and fails unless both wrote the same bytes.
# -DNATIVE=<program> -DWASM=<program.js> -DRUNNER=<node ...>
execute_process(COMMAND ${NATIVE} core_cases_native.out RESULT_VARIABLE native_status)
separate_arguments(runner UNIX_COMMAND "${RUNNER}")
execute_process(COMMAND ${runner} ${WASM} core_cases_wasm.out RESULT_VARIABLE wasm_status)
if(NOT native_status EQUAL 0 OR NOT wasm_status EQUAL 0)
  message(FATAL_ERROR "case printer failed: native ${native_status}, wasm ${wasm_status}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files core_cases_native.out core_cases_wasm.out
                RESULT_VARIABLE differ)
if(NOT differ EQUAL 0)
  execute_process(COMMAND cmp core_cases_native.out core_cases_wasm.out OUTPUT_VARIABLE where)
  execute_process(COMMAND diff -a core_cases_native.out core_cases_wasm.out
                  OUTPUT_VARIABLE difference)
  string(SUBSTRING "${difference}" 0 3000 difference)
  message(FATAL_ERROR "native and wasm outputs differ: ${where}\n${difference}")
endif()
file(SIZE core_cases_native.out size)
file(STRINGS core_cases_native.out cases REGEX "^case [0-9]+: ")
list(LENGTH cases count)
message(STATUS "native and wasm agree on all ${size} bytes of ${count} cases")
file(REMOVE core_cases_native.out core_cases_wasm.out)
