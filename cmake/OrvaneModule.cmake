# orvane_module(NAME DIRS dir... [DEPS lib...] [TEST_DEPS lib...] [LABELS tsan])
#
# Marker files in a tests/ folder: TSAN (also run by the ThreadSanitizer build), DISPLAY (opens windows: run alone).
#
# Builds one static library from every .cpp below the given folders (tests/ folders excluded), and one test
# executable for each tests/ folder found below them, registered with ctest. New files are picked up at the next
# build without editing any CMakeLists (CONFIGURE_DEPENDS).
function(orvane_module NAME)
  cmake_parse_arguments(M "" "" "DIRS;DEPS;TEST_DEPS;LABELS;DEFINES" ${ARGN})
  set(sources "")
  set(testdirs "")
  foreach(dir IN LISTS M_DIRS)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp)
    foreach(f IN LISTS found)
      if(f MATCHES "/gtest/" OR f MATCHES "/fuzz/")
        continue()
      elseif(f MATCHES "/tests/")
        get_filename_component(td ${f} DIRECTORY)
        list(APPEND testdirs ${td})
      else()
        list(APPEND sources ${f})
      endif()
    endforeach()
  endforeach()
  if(NOT sources)
    set(stub ${CMAKE_CURRENT_BINARY_DIR}/${NAME}_empty.cpp)
    file(WRITE ${stub} "namespace { [[maybe_unused]] int kEmptyModule = 0; }\n")
    list(APPEND sources ${stub})
  endif()
  add_library(${NAME} STATIC ${sources})
  target_include_directories(${NAME} PUBLIC ${ORVANE_SOURCE_ROOT})
  target_link_libraries(${NAME} PUBLIC ${M_DEPS})
  if(M_DEFINES)
    target_compile_definitions(${NAME} PUBLIC ${M_DEFINES})
  endif()

  list(REMOVE_DUPLICATES testdirs)
  foreach(td IN LISTS testdirs)
    file(RELATIVE_PATH rel ${ORVANE_SOURCE_ROOT} ${td})
    string(REPLACE "/" "_" exe ${rel})
    if(exe STREQUAL "tests")
      set(exe journey_tests)
    endif()
    file(GLOB_RECURSE tsrc CONFIGURE_DEPENDS ${td}/*.cpp)
    list(FILTER tsrc EXCLUDE REGEX "/fuzz/") # fuzz targets build on their own (tests/fuzz)
    add_executable(${exe} ${tsrc})
    target_link_libraries(${exe} PRIVATE ${NAME} ${M_TEST_DEPS} orvane_testmain GTest::gmock)
    target_compile_definitions(${exe} PRIVATE ORVANE_TEST_DIR="${td}")
    # One label per test: "tsan" for the tests that the ThreadSanitizer build runs (the whole module, or a tests/
    # folder holding a file named TSAN), else the module's name.
    set(labels ${NAME})
    if("tsan" IN_LIST M_LABELS OR EXISTS ${td}/TSAN)
      set(labels tsan)
    endif()
    # Tests that open windows on the display (a tests/ folder holding a file named DISPLAY) run one at a time, so a
    # window of one test never takes the focus from another's.
    set(lock "")
    if(EXISTS ${td}/DISPLAY)
      set(lock RESOURCE_LOCK display)
    endif()
    gtest_discover_tests(${exe} WORKING_DIRECTORY ${td} DISCOVERY_TIMEOUT 60
                         PROPERTIES LABELS "${labels}" TIMEOUT 300 ${lock})
  endforeach()
endfunction()
