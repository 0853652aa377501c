# The random program generator: the library that the random program test
# links, and omlc_generate, which writes the program of a seed (for the
# test's reproductions, the benchmark and the fuzzers' seeds). It needs no
# GoogleTest, so the fuzz build includes it too; whoever comes first
# defines it. The program is build/tests/omlc_generate either way.
if(NOT TARGET omlc_generator)
  set(generator_dir ${CMAKE_SOURCE_DIR}/tests/generator)
  file(GLOB generator_sources CONFIGURE_DEPENDS ${generator_dir}/*.cpp)
  list(FILTER generator_sources EXCLUDE REGEX "(_test|generate_main)\\.cpp$")
  add_library(omlc_generator STATIC ${generator_sources})
  target_include_directories(omlc_generator PUBLIC ${generator_dir})
  target_link_libraries(omlc_generator PUBLIC omlc_core)
  # g++ 12 wrongly warns of overlapping copies in "text" + string when it
  # optimises (its bug 105651); the generator builds its source that way.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(omlc_generator PRIVATE -Wno-restrict)
  endif()
  add_executable(omlc_generate ${generator_dir}/generate_main.cpp)
  target_link_libraries(omlc_generate PRIVATE omlc_generator)
  set_target_properties(omlc_generate PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
endif()
