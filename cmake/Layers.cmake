# Folder-driven build: each src/<layer>/<folder>/ with .cpp files becomes the static
# library <layer>_<folder>; each tests/<layer>/<folder>/ becomes the test program
# test_<layer>_<folder>; each bench/<name>.cpp becomes bench_<name>. Adding a folder
# needs no edit here, so subsystems can grow side by side.

include(${CMAKE_CURRENT_LIST_DIR}/Fuzz.cmake)

set(SNACK_ALL_LIBS "" CACHE INTERNAL "")
# Where the navigation headers are: Debian's package, or the copy in third_party/ (web).
if(NOT DEFINED SNACK_RECAST_INCLUDE)
  set(SNACK_RECAST_INCLUDE /usr/include/recastnavigation)
endif()

# lld, when the machine has it, links a test program in a third of the time of the default
# linker (the suite has some fifty programs, linked again in each build).
# The web build links with emscripten's own linker.
option(SNACK_LLD "Link with lld when the machine has it" ON)
find_program(SNACK_LLD_PROGRAM ld.lld)
if(SNACK_LLD AND SNACK_LLD_PROGRAM AND NOT EMSCRIPTEN)
  add_link_options(-fuse-ld=lld)
endif()

# Precompiled headers: the outside headers nearly every file reads (GLM, the containers;
# cmake/pch/Libraries.h) are compiled once for every library, and once more with GoogleTest
# (cmake/pch/Tests.h) for every test program, instead of once per source file. Each set is
# made by a target of its own that the others reuse, so a build makes two, not one per
# folder. SNACK_PCH=OFF builds without them (every file still includes what it uses).
# The web build uses them too (emscripten's clang: a fifth less compiling there).
option(SNACK_PCH "Precompile the heavy outside headers" ON)

# Unity builds: each target's sources compiled SNACK_UNITY_BATCH at a time as one file, so
# the headers they share are read and their templates instantiated once per batch instead of
# once per file (a clean build compiles a third as much). Helpers in anonymous namespaces of
# files in one folder must then have names of their own. SNACK_UNITY=OFF compiles file by
# file (quicker to rebuild after touching one file).
option(SNACK_UNITY "Compile each target's sources in batches (unity build)" ON)
set(SNACK_UNITY_BATCH 8 CACHE STRING "Sources per batch of a unity build")

# Files compiled on their own all the same, for a helper that clashes with a neighbour's and
# cannot take a name of its own (none today).
set(SNACK_UNITY_ALONE)

function(snack_unity target)
  if(NOT SNACK_UNITY)
    return()
  endif()
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${SNACK_UNITY_BATCH})
  # GCC takes a fixture in an anonymous namespace for one in a header once its file is
  # included into a batch, and warns that the test class derived from it "uses the
  # anonymous namespace"; in a batch that is as harmless as in the file alone.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
  endif()
endfunction()
if(SNACK_UNITY)
  foreach(f ${SNACK_UNITY_ALONE})
    set_source_files_properties(${PROJECT_SOURCE_DIR}/${f} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
  endforeach()
endif()

# The target that makes the precompiled header `header`; `deps` give it the same compile
# definitions and include folders as the targets that reuse it.
function(snack_pch_host name header)
  if(NOT SNACK_PCH OR TARGET ${name})
    return()
  endif()
  set(src ${CMAKE_BINARY_DIR}/generated/${name}.cpp)
  if(NOT EXISTS ${src})
    file(WRITE ${src} "// Only here to make the precompiled header the other targets reuse.\n")
  endif()
  add_library(${name} STATIC ${src})
  target_link_libraries(${name} PRIVATE ${ARGN})
  target_precompile_headers(${name} PRIVATE ${PROJECT_SOURCE_DIR}/cmake/pch/${header})
endfunction()

function(snack_use_pch target host)
  if(SNACK_PCH)
    target_precompile_headers(${target} REUSE_FROM ${host})
  endif()
endfunction()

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
  snack_pch_host(snack_pch_libraries Libraries.h nlohmann_json::nlohmann_json spdlog::spdlog Threads::Threads)
  foreach(folder ${children})
    if(IS_DIRECTORY ${root}/${folder})
      file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${root}/${folder}/*.cpp)
      if(srcs)
        set(lib ${layer}_${folder})
        add_library(${lib} STATIC ${srcs})
        target_include_directories(${lib} PUBLIC ${PROJECT_SOURCE_DIR}/src)
        snack_folder_deps(${layer} ${folder} deps)
        target_link_libraries(${lib} PUBLIC ${deps})
        snack_use_pch(${lib} snack_pch_libraries)
        snack_unity(${lib})
        if(layer STREQUAL "engine" AND folder STREQUAL "nav")
          target_include_directories(${lib} SYSTEM PUBLIC ${SNACK_RECAST_INCLUDE})
        endif()
        set(SNACK_ALL_LIBS ${SNACK_ALL_LIBS} ${lib} CACHE INTERNAL "")
      endif()
    endif()
  endforeach()
endfunction()

# snack_upto_<layer>: the libraries of that layer and of the layers it may use, linked as
# one group so that the order of the static libraries does not matter. A test program
# links the group of its own layer, so engine code that reached into the game would not
# link. snack_all is every library (the programs, the bot and its tests, the scenarios).
function(snack_link_group name)
  set(libs "")
  foreach(lib ${SNACK_ALL_LIBS})
    foreach(layer ${ARGN})
      if(lib MATCHES "^${layer}_")
        list(APPEND libs ${lib})
      endif()
    endforeach()
  endforeach()
  add_library(${name} INTERFACE)
  target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} INTERFACE
    "$<LINK_GROUP:RESCAN,${libs}>"
    nlohmann_json::nlohmann_json spdlog::spdlog Threads::Threads Recast Detour DetourCrowd)
  target_compile_definitions(${name} INTERFACE SNACK_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
endfunction()

function(snack_link_all)
  snack_link_group(snack_upto_engine engine)
  snack_link_group(snack_upto_sdk engine sdk)
  snack_link_group(snack_upto_game engine sdk game)
  snack_link_group(snack_all engine sdk game bot)
endfunction()

# The group a test folder of `layer` links.
function(snack_test_group layer out)
  if(layer STREQUAL "engine")
    set(${out} snack_upto_engine PARENT_SCOPE)
  elseif(layer STREQUAL "sdk")
    set(${out} snack_upto_sdk PARENT_SCOPE)
  elseif(layer STREQUAL "game")
    set(${out} snack_upto_game PARENT_SCOPE)
  else()
    set(${out} snack_all PARENT_SCOPE)
  endif()
endfunction()

# The main() of every test program, compiled once for all of them.
function(snack_add_test_main)
  add_library(snack_test_main OBJECT ${PROJECT_SOURCE_DIR}/tests/support/TestMain.cpp)
  target_link_libraries(snack_test_main PUBLIC GTest::gtest)
endfunction()

# The order ctest starts tests in before it has timed them (a fresh build folder): the
# scenarios and the bot's tests, which play minutes of the game, first, so that no long one
# is left to run alone at the end while the other cores idle.
function(snack_test_cost layer out)
  if(layer STREQUAL "scenarios")
    set(${out} 20 PARENT_SCOPE)
  elseif(layer STREQUAL "bot")
    set(${out} 10 PARENT_SCOPE)
  else()
    set(${out} 0 PARENT_SCOPE)
  endif()
endfunction()

function(snack_add_tests)
  set(root ${PROJECT_SOURCE_DIR}/tests)
  snack_pch_host(snack_pch_tests Tests.h snack_upto_engine GTest::gtest)
  if(TARGET snack_pch_tests)
    target_include_directories(snack_pch_tests PRIVATE ${root})
  endif()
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
          add_executable(${exe} ${srcs})
          target_include_directories(${exe} PRIVATE ${root})
          snack_test_group(${layer} group)
          target_link_libraries(${exe} PRIVATE ${group} snack_test_main)
          snack_use_pch(${exe} snack_pch_tests)
          snack_unity(${exe})
          snack_test_cost(${layer} cost)
          gtest_discover_tests(${exe} WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
                               DISCOVERY_TIMEOUT 60 PROPERTIES COST ${cost})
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
