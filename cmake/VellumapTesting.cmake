# Test programs: GoogleTest built from Debian's sources with this build's own
# compiler and flags, so the host and the Win32 build use the same framework.
set(VELLUMAP_GTEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest sources")
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
set(gtest_force_shared_crt ON CACHE BOOL "" FORCE)
add_subdirectory(${VELLUMAP_GTEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
foreach(t gtest gtest_main)
  target_link_libraries(${t} PUBLIC vellumap_options)
endforeach()

include(CTest)

set(VELLUMAP_TEST_ENVIRONMENT "VELLUMAP_BUILD_DIR=${CMAKE_BINARY_DIR}")
if(WIN32)
  list(APPEND VELLUMAP_TEST_ENVIRONMENT "WINEPREFIX=${CMAKE_BINARY_DIR}/wineprefix")
endif()

# vellumap_add_test(NAME SOURCES files... LIBS targets... [WINDOWS])
# WINDOWS marks a program that opens windows: it runs under its own Xvfb display.
function(vellumap_add_test name)
  cmake_parse_arguments(arg "WINDOWS" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${arg_SOURCES})
  target_link_libraries(${name} PRIVATE ${arg_LIBS} gtest_main vellumap_options)
  if(WIN32)
    target_link_options(${name} PRIVATE -mconsole)
  endif()
  if(arg_WINDOWS)
    add_test(NAME ${name} COMMAND ${PROJECT_SOURCE_DIR}/scripts/with-xvfb.sh
                                  ${CMAKE_CROSSCOMPILING_EMULATOR} --own-server $<TARGET_FILE:${name}>)
    # Its Wine session is its own: nothing else may run in the prefix meanwhile.
    set_tests_properties(${name} PROPERTIES RUN_SERIAL TRUE)
  else()
    # A target name gets the cross-compiling emulator (Wine) put in front by CTest.
    add_test(NAME ${name} COMMAND ${name})
  endif()
  set_tests_properties(${name} PROPERTIES ENVIRONMENT "${VELLUMAP_TEST_ENVIRONMENT}")
endfunction()
