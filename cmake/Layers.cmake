# Folder-driven build: each src/<layer>/<folder>/ with .cpp files becomes the static
# library <layer>_<folder>; each tests/<layer>/<folder>/ becomes the test program
# test_<layer>_<folder>; each bench/<name>.cpp becomes bench_<name>. Adding a folder
# needs no edit here, so subsystems can grow side by side.

include(${CMAKE_CURRENT_LIST_DIR}/Fuzz.cmake)

set(SNACK_ALL_LIBS "" CACHE INTERNAL "")

# Libraries outside the plain standard library that a folder needs.
function(snack_folder_deps layer folder out)
  set(deps nlohmann_json::nlohmann_json spdlog::spdlog Threads::Threads)
  if(layer STREQUAL "engine" AND folder STREQUAL "nav")
    list(APPEND deps Recast Detour DetourCrowd)
  endif()
  set(${out} ${deps} PARENT_SCOPE)
endfunction()

function(snack_add_layer layer)
  set(root ${PROJECT_SOURCE_DIR}/src/${layer})
  if(NOT EXISTS ${root})
    return()
  endif()
  file(GLOB children RELATIVE ${root} ${root}/*)
  list(SORT children)
  foreach(folder ${children})
    if(IS_DIRECTORY ${root}/${folder})
      file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${root}/${folder}/*.cpp)
      if(srcs)
        set(lib ${layer}_${folder})
        add_library(${lib} STATIC ${srcs})
        target_include_directories(${lib} PUBLIC ${PROJECT_SOURCE_DIR}/src)
        snack_folder_deps(${layer} ${folder} deps)
        target_link_libraries(${lib} PUBLIC ${deps})
        target_include_directories(${lib} SYSTEM PUBLIC /usr/include/recastnavigation)
        set(SNACK_ALL_LIBS ${SNACK_ALL_LIBS} ${lib} CACHE INTERNAL "")
      endif()
    endif()
  endforeach()
endfunction()

# snack_all: every game library, linked as one group so that the order of the
# static libraries does not matter.
function(snack_link_all)
  add_library(snack_all INTERFACE)
  target_include_directories(snack_all INTERFACE ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(snack_all INTERFACE
    "$<LINK_GROUP:RESCAN,${SNACK_ALL_LIBS}>"
    nlohmann_json::nlohmann_json spdlog::spdlog Threads::Threads Recast Detour DetourCrowd)
  target_compile_definitions(snack_all INTERFACE SNACK_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
endfunction()

function(snack_add_tests)
  set(root ${PROJECT_SOURCE_DIR}/tests)
  file(GLOB layers RELATIVE ${root} ${root}/*)
  list(SORT layers)
  foreach(layer ${layers})
    if(NOT IS_DIRECTORY ${root}/${layer})
      continue()
    endif()
    file(GLOB folders RELATIVE ${root}/${layer} ${root}/${layer}/*)
    list(SORT folders)
    foreach(folder ${folders})
      if(IS_DIRECTORY ${root}/${layer}/${folder})
        file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${root}/${layer}/${folder}/*.cpp)
        if(srcs)
          set(exe test_${layer}_${folder})
          add_executable(${exe} ${srcs} ${root}/support/TestMain.cpp)
          target_include_directories(${exe} PRIVATE ${root})
          target_link_libraries(${exe} PRIVATE snack_all GTest::gtest)
          gtest_discover_tests(${exe} WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
                               DISCOVERY_TIMEOUT 60)
        endif()
      endif()
    endforeach()
  endforeach()
  snack_add_fuzzers()
endfunction()

function(snack_add_benchmarks)
  file(GLOB benches CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/bench/*.cpp)
  foreach(src ${benches})
    get_filename_component(name ${src} NAME_WE)
    add_executable(bench_${name} ${src})
    target_link_libraries(bench_${name} PRIVATE snack_all benchmark::benchmark)
  endforeach()
endfunction()
