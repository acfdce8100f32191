# The WebAssembly build (emscripten): the game in a browser (src/app/web/), the headless
# runner and the suite under node. Included by the top CMakeLists in place of the
# find_package calls, which cannot look into /usr for a cross build.
#
#   emcmake cmake --preset web && cmake --build --preset web
#
# Only the header-only libraries are taken from /usr/include, through a folder that holds
# nothing else (-I/usr/include would put glibc's headers before emscripten's). GoogleTest
# and the navigation library are compiled from source.

set(SNACK_WEB_SITE_DIR ${PROJECT_SOURCE_DIR}/build/web CACHE PATH "Where the page, its code and data are put")

# --- header-only libraries from the system ---
set(snack_sysinclude ${CMAKE_BINARY_DIR}/sysinclude)
file(MAKE_DIRECTORY ${snack_sysinclude})
foreach(dir nlohmann spdlog fmt glm CLI stb)
  if(EXISTS /usr/include/${dir} AND NOT EXISTS ${snack_sysinclude}/${dir})
    file(CREATE_LINK /usr/include/${dir} ${snack_sysinclude}/${dir} SYMBOLIC)
  endif()
endforeach()
if(NOT EXISTS ${snack_sysinclude}/nlohmann OR NOT EXISTS ${snack_sysinclude}/spdlog OR NOT EXISTS ${snack_sysinclude}/glm)
  message(FATAL_ERROR "the web build needs nlohmann-json, spdlog, fmt and glm in /usr/include (run scripts/setup.sh)")
endif()

add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json SYSTEM INTERFACE ${snack_sysinclude})
add_library(spdlog::spdlog INTERFACE IMPORTED)
target_include_directories(spdlog::spdlog SYSTEM INTERFACE ${snack_sysinclude})
target_compile_definitions(spdlog::spdlog INTERFACE FMT_HEADER_ONLY)
add_library(CLI11::CLI11 INTERFACE IMPORTED)
target_include_directories(CLI11::CLI11 SYSTEM INTERFACE ${snack_sysinclude})
# Everything sees the same header-only folder, as the native build sees /usr/include.
include_directories(SYSTEM ${snack_sysinclude})

# The standard library half of coroutines, where this libc++ has only the experimental one.
include(CheckIncludeFileCXX)
check_include_file_cxx(coroutine SNACK_HAVE_COROUTINE_HEADER)
if(NOT SNACK_HAVE_COROUTINE_HEADER)
  include_directories(SYSTEM ${PROJECT_SOURCE_DIR}/src/compat)
endif()

# --- threads: none unless SNACK_THREADS is on (the web preset turns it off); with it, the
#     page needs -pthread and a host that sends the cross-origin isolation headers ---
add_library(Threads::Threads INTERFACE IMPORTED)
if(SNACK_THREADS)
  target_compile_options(Threads::Threads INTERFACE -pthread)
  target_link_options(Threads::Threads INTERFACE -pthread)
endif()

# --- the navigation library, from the copy in third_party/ ---
set(snack_recast ${PROJECT_SOURCE_DIR}/third_party/recastnavigation)
set(SNACK_RECAST_INCLUDE ${snack_recast}/Recast/Include ${snack_recast}/Detour/Include
    ${snack_recast}/DetourCrowd/Include)
# Its sorts go through a stable qsort, so that equal elements keep the order the desktop's C
# library leaves them in and the browser bakes the desktop's mesh (cmake/web/StableQsort.h).
foreach(part Recast Detour DetourCrowd)
  file(GLOB part_srcs ${snack_recast}/${part}/Source/*.cpp)
  add_library(${part} STATIC ${part_srcs})
  target_include_directories(${part} SYSTEM PUBLIC ${SNACK_RECAST_INCLUDE})
  target_compile_options(${part} PRIVATE -w -include ${PROJECT_SOURCE_DIR}/cmake/web/StableQsort.h)
endforeach()
target_sources(Recast PRIVATE ${PROJECT_SOURCE_DIR}/cmake/web/StableQsort.cpp)
target_link_libraries(Detour PUBLIC Recast)
target_link_libraries(DetourCrowd PUBLIC Detour)

# --- GoogleTest, from Debian's source package ---
if(SNACK_TESTS)
  if(NOT EXISTS /usr/src/googletest/googletest/src/gtest-all.cc)
    message(FATAL_ERROR "the web suite needs GoogleTest's source in /usr/src/googletest (googletest package)")
  endif()
  add_library(snack_gtest STATIC /usr/src/googletest/googletest/src/gtest-all.cc)
  target_include_directories(snack_gtest SYSTEM PUBLIC /usr/src/googletest/googletest/include
                             PRIVATE /usr/src/googletest/googletest)
  add_library(GTest::gtest ALIAS snack_gtest)
endif()

# --- compiler and linker settings of every program ---
add_compile_options(-fwasm-exceptions)
add_link_options(-fwasm-exceptions -sALLOW_MEMORY_GROWTH=1)
# The programs that run under node (the runner, the tests) see the real file system; the
# page (SNACK_BROWSER on its target) keeps emscripten's own, with IndexedDB under it.
add_link_options("$<$<NOT:$<BOOL:$<TARGET_PROPERTY:SNACK_BROWSER>>>:-sNODERAWFS=1;-sEXIT_RUNTIME=1>")
set(CMAKE_CXX_LINK_GROUP_USING_RESCAN "LINKER:--start-group" "LINKER:--end-group")
set(CMAKE_CXX_LINK_GROUP_USING_RESCAN_SUPPORTED TRUE)

# emcc's JavaScript optimizer needs node to find acorn, which Debian keeps in
# /usr/share/nodejs; node 20's fetch breaks this emscripten's loader on file paths.
set(CMAKE_CXX_LINKER_LAUNCHER env NODE_PATH=/usr/share/nodejs)
set(CMAKE_C_LINKER_LAUNCHER env NODE_PATH=/usr/share/nodejs)
find_program(SNACK_NODE node REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${SNACK_NODE} --no-experimental-fetch --stack-size=8192)

# After every program is added: the runner at the top of the build folder; the test
# programs linked without wasm-opt's passes (-O1 at link: five times quicker to link, the
# code itself is compiled at -O2 all the same).
function(snack_web_finish)
  if(TARGET snackyard-sim)
    set_target_properties(snackyard-sim PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
  endif()
  get_property(targets DIRECTORY ${PROJECT_SOURCE_DIR} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(t ${targets})
    if(t MATCHES "^test_")
      target_link_options(${t} PRIVATE -O1)
    endif()
  endforeach()
endfunction()
