# Compiles a source with two builds of omlc and checks that the compiled
# macro files are the same bytes:
#   cmake -DFIRST=<program> -DSECOND=<program> -DSOURCE=<file.s> -DWORK=<folder> -P same-bytes.cmake
# FIRST and SECOND are command lines whose words are separated by "|" (a
# program under an emulator is the emulator's words, then the program).
get_filename_component(name ${SOURCE} NAME)
get_filename_component(stem ${SOURCE} NAME_WE)
set(outputs)
foreach(build FIRST SECOND)
  string(REPLACE "|" ";" command "${${build}}")
  set(folder ${WORK}/${build})
  file(REMOVE_RECURSE ${folder})
  file(MAKE_DIRECTORY ${folder})
  configure_file(${SOURCE} ${folder}/${name} COPYONLY)
  execute_process(COMMAND ${command} -q ${name} WORKING_DIRECTORY ${folder}
                  RESULT_VARIABLE exit_code OUTPUT_VARIABLE console ERROR_VARIABLE console)
  if(NOT exit_code EQUAL 0 OR NOT EXISTS ${folder}/${stem}.mac)
    message(FATAL_ERROR "${command} did not compile ${name} (exit ${exit_code}):\n${console}")
  endif()
  list(APPEND outputs ${folder}/${stem}.mac)
endforeach()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${outputs} RESULT_VARIABLE different)
if(different)
  message(FATAL_ERROR "${stem}.mac differs between the two builds: ${outputs}")
endif()
message(STATUS "${stem}.mac is the same on both builds")
