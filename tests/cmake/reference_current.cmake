# Checks that the committed reference pages are what the generator writes
# from the compiler's tables:
#   cmake -DGENERATOR=<omlc_reference> -DCOMMITTED=<docs/reference> -DWORK=<scratch folder> -P reference_current.cmake
# Names every page that differs, is missing or is no longer written, and
# says how to write the pages again.
cmake_minimum_required(VERSION 3.20)

file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
execute_process(COMMAND "${GENERATOR}" "${WORK}" RESULT_VARIABLE exit_code OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT exit_code EQUAL 0)
  message(FATAL_ERROR "${GENERATOR} did not write the reference (exit ${exit_code}):\n${output}")
endif()

file(GLOB generated RELATIVE "${WORK}" "${WORK}/*")
file(GLOB committed RELATIVE "${COMMITTED}" "${COMMITTED}/*")
set(faults "")
foreach(page IN LISTS generated)
  if(NOT EXISTS "${COMMITTED}/${page}")
    string(APPEND faults "\n  ${page} is missing")
    continue()
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files "${WORK}/${page}" "${COMMITTED}/${page}"
                  RESULT_VARIABLE different)
  if(different)
    string(APPEND faults "\n  ${page} differs from what the tables give")
  endif()
endforeach()
foreach(page IN LISTS committed)
  if(NOT page IN_LIST generated)
    string(APPEND faults "\n  ${page} is no page of the reference")
  endif()
endforeach()
if(faults)
  message(FATAL_ERROR "The reference in ${COMMITTED} is not what the compiler's tables give:${faults}\n"
                      "Write it again with: cmake --build build --target reference")
endif()
file(REMOVE_RECURSE "${WORK}")
message(STATUS "The reference is what the compiler's tables give")
