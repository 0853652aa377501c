# Checks the order of the modules: reads the numbered module list of
# docs/architecture.md (lowest first, each line "N. folder/ - ...") and fails when a source of a module
# includes a header of a module listed after it, or when a folder holds
# C++ sources but is not listed. tests/ is exempt; a listed folder that does
# not exist yet is no fault. Run as: cmake -DROOT=<source dir> -P this file.
cmake_minimum_required(VERSION 3.20)

if(NOT ROOT)
  message(FATAL_ERROR "ROOT is not set")
endif()

# The list is the first numbered list of folders; it ends at the first line
# that continues it no more.
file(STRINGS "${ROOT}/docs/architecture.md" lines)
set(modules)
set(list_ended FALSE)
foreach(line IN LISTS lines)
  if(list_ended)
    break()
  endif()
  if(line MATCHES "^[0-9]+\\. ([a-z_0-9]+)/")
    list(APPEND modules "${CMAKE_MATCH_1}")
  elseif(modules)
    set(list_ended TRUE)
  endif()
endforeach()
list(LENGTH modules module_count)
if(module_count EQUAL 0)
  message(FATAL_ERROR "docs/architecture.md lists no modules")
endif()

set(faults 0)

# Every top-level folder with C++ sources must be a listed module. Build
# trees (they hold a CMakeCache.txt), hidden folders and the packages that
# npm installs (node_modules, which carry C++ headers of their own) are not
# sources.
file(GLOB entries RELATIVE "${ROOT}" "${ROOT}/*")
foreach(entry IN LISTS entries)
  if(NOT IS_DIRECTORY "${ROOT}/${entry}" OR entry STREQUAL "tests" OR entry MATCHES "^\\.")
    continue()
  endif()
  if(EXISTS "${ROOT}/${entry}/CMakeCache.txt")
    continue()
  endif()
  file(GLOB_RECURSE sources "${ROOT}/${entry}/*.cpp" "${ROOT}/${entry}/*.h")
  list(FILTER sources EXCLUDE REGEX "/node_modules/")
  if(sources AND NOT entry IN_LIST modules)
    message(SEND_ERROR "${entry}/ holds C++ sources but is not in the module list of docs/architecture.md")
    math(EXPR faults "${faults} + 1")
  endif()
endforeach()

foreach(module IN LISTS modules)
  if(NOT IS_DIRECTORY "${ROOT}/${module}")
    continue()
  endif()
  list(FIND modules "${module}" own_rank)
  file(GLOB_RECURSE sources "${ROOT}/${module}/*.cpp" "${ROOT}/${module}/*.h")
  foreach(source IN LISTS sources)
    file(STRINGS "${source}" includes REGEX "^[ \t]*#[ \t]*include[ \t]+\"[a-z_0-9]+/")
    foreach(include IN LISTS includes)
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]+\"([a-z_0-9]+)/.*" "\\1" target "${include}")
      list(FIND modules "${target}" target_rank)
      if(target_rank GREATER own_rank)
        file(RELATIVE_PATH shown "${ROOT}" "${source}")
        string(STRIP "${include}" include)
        message(SEND_ERROR "${shown}: ${include} reaches up from ${module}/ to ${target}/")
        math(EXPR faults "${faults} + 1")
      endif()
    endforeach()
  endforeach()
endforeach()

if(faults GREATER 0)
  message(FATAL_ERROR "${faults} fault(s) in the module order")
endif()
message(STATUS "module order holds for: ${modules}")
