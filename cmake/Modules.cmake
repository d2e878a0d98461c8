# Helpers for the module layout: one static library per module folder, one test program per
# test folder. Components register themselves by name at start-up, so programs that load scenes
# link their libraries whole (nr_link_whole) to keep every registration.

# nr_module(NAME [SOURCES_FROM dir...] [DEPS lib...] [PRIVATE_DEPS lib...])
function(nr_module name)
  cmake_parse_arguments(M "" "" "SOURCES_FROM;DEPS;PRIVATE_DEPS" ${ARGN})
  set(dirs ${CMAKE_CURRENT_SOURCE_DIR})
  if(M_SOURCES_FROM)
    set(dirs ${M_SOURCES_FROM})
  endif()
  set(srcs)
  foreach(d ${dirs})
    file(GLOB s CONFIGURE_DEPENDS ${d}/*.cpp)
    list(APPEND srcs ${s})
  endforeach()
  add_library(nr_${name} STATIC ${srcs})
  target_include_directories(nr_${name} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(nr_${name} PUBLIC ${M_DEPS} PRIVATE ${M_PRIVATE_DEPS})
endfunction()

# nr_link_whole(TARGET lib...): every object of the listed libraries goes into TARGET.
function(nr_link_whole target)
  target_link_libraries(${target} PRIVATE -Wl,--whole-archive ${ARGN} -Wl,--no-whole-archive ${ARGN})
endfunction()

# nr_test(NAME LIBS lib... [WHOLE lib...]): a GoogleTest program from the folder's .cpp files.
function(nr_test name)
  cmake_parse_arguments(T "" "" "LIBS;WHOLE" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_executable(test_${name} ${srcs})
  target_link_libraries(test_${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main GTest::gmock)
  if(T_WHOLE)
    nr_link_whole(test_${name} ${T_WHOLE})
  endif()
  target_compile_definitions(test_${name} PRIVATE NR_TEST_DATA_DIR="${CMAKE_CURRENT_SOURCE_DIR}/data")
  include(GoogleTest)
  gtest_discover_tests(test_${name} DISCOVERY_TIMEOUT 60 PROPERTIES ENVIRONMENT "NR_TEST=1")
endfunction()

# Adds every subfolder of `dir` that has a CMakeLists.txt, recursively for tests.
function(nr_add_subfolders dir)
  file(GLOB children LIST_DIRECTORIES true CONFIGURE_DEPENDS ${dir}/*)
  foreach(c ${children})
    if(IS_DIRECTORY ${c} AND EXISTS ${c}/CMakeLists.txt)
      add_subdirectory(${c})
    endif()
  endforeach()
endfunction()

# nr_bench(NAME LIBS lib... [WHOLE lib...]): a Google Benchmark program from the folder's files.
function(nr_bench name)
  cmake_parse_arguments(B "" "" "LIBS;WHOLE" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_executable(bench_${name} ${srcs})
  target_link_libraries(bench_${name} PRIVATE ${B_LIBS} benchmark::benchmark_main)
  if(B_WHOLE)
    nr_link_whole(bench_${name} ${B_WHOLE})
  endif()
endfunction()
