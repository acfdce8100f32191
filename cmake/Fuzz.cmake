# libFuzzer targets: each tests/fuzz/fuzz_<name>.cpp becomes the program fuzz_<name>
# (clang only; the fuzz preset turns SNACK_FUZZ on and builds the target "fuzzers").
# clang 14 cannot emit -fsanitize=function checks for some of the code ("Cannot represent
# a difference across sections"), so the fuzz preset leaves that one check out. Its seed inputs and every input
# that once broke a reader are in tests/fuzz/corpus/<kind>/; the regression test in
# tests/fuzz/regression runs them in every build.
option(SNACK_FUZZ "Build the libFuzzer targets of tests/fuzz (needs clang)" OFF)

function(snack_add_fuzzers)
  if(NOT SNACK_FUZZ)
    return()
  endif()
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(WARNING "SNACK_FUZZ needs clang; the fuzz targets are left out")
    return()
  endif()
  add_custom_target(fuzzers)
  file(GLOB fuzzers CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/fuzz/fuzz_*.cpp)
  foreach(src ${fuzzers})
    get_filename_component(name ${src} NAME_WE)
    add_executable(${name} ${src})
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
    target_link_libraries(${name} PRIVATE snack_all)
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
    add_dependencies(fuzzers ${name})
  endforeach()
endfunction()
