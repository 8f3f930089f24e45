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

# Programs without windows share one prefix and one server, kept up from the
# first of them to the last. Programs with windows bring their own server, so
# they get a prefix of their own where ending it disturbs nobody.
set(VELLUMAP_TEST_ENVIRONMENT "VELLUMAP_BUILD_DIR=${CMAKE_BINARY_DIR}")
set(VELLUMAP_WINDOW_TEST_ENVIRONMENT "VELLUMAP_BUILD_DIR=${CMAKE_BINARY_DIR}")
if(WIN32)
  list(APPEND VELLUMAP_TEST_ENVIRONMENT "WINEPREFIX=${CMAKE_BINARY_DIR}/wineprefix")
  list(APPEND VELLUMAP_WINDOW_TEST_ENVIRONMENT "WINEPREFIX=${CMAKE_BINARY_DIR}/wineprefix-window")
  add_test(NAME wine_server_start COMMAND ${CMAKE_CROSSCOMPILING_EMULATOR} --start-server)
  add_test(NAME wine_server_stop COMMAND ${CMAKE_CROSSCOMPILING_EMULATOR} --stop-server)
  set_tests_properties(wine_server_start PROPERTIES ENVIRONMENT "${VELLUMAP_TEST_ENVIRONMENT}"
                                                    FIXTURES_SETUP wine_server)
  set_tests_properties(wine_server_stop PROPERTIES ENVIRONMENT "${VELLUMAP_TEST_ENVIRONMENT}"
                                                   FIXTURES_CLEANUP wine_server)
endif()

# vellumap_wine_test(NAME): a test whose programs run in the shared prefix.
function(vellumap_wine_test name)
  set_tests_properties(${name} PROPERTIES ENVIRONMENT "${VELLUMAP_TEST_ENVIRONMENT}")
  if(WIN32)
    set_tests_properties(${name} PROPERTIES FIXTURES_REQUIRED wine_server)
  endif()
endfunction()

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
    add_test(NAME ${name} COMMAND ${PROJECT_SOURCE_DIR}/scripts/testing/with-xvfb.sh
                                  ${CMAKE_CROSSCOMPILING_EMULATOR} --own-server $<TARGET_FILE:${name}>)
    # Its Wine session is its own: nothing else may run in the prefix meanwhile.
    set_tests_properties(${name} PROPERTIES RUN_SERIAL TRUE ENVIRONMENT "${VELLUMAP_WINDOW_TEST_ENVIRONMENT}")
  else()
    # A target name gets the cross-compiling emulator (Wine) put in front by CTest.
    add_test(NAME ${name} COMMAND ${name})
    vellumap_wine_test(${name})
  endif()
endfunction()
