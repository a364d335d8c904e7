# bloop_add_test(NAME LABEL <area> [DISPLAY] [LOCK] [ENV VAR=VALUE ...]
#                {SOURCES ... [LIBS ...] | COMMAND ...})
#
# The area is the name of the folder under tests/ that registers the test;
# a list ("gameview;gamescreen") adds labels to it. DISPLAY adds `display`.
# Every test of the project goes through here, so that all share one
# environment: scratch HOME and XDG_DATA_HOME, no audio device, no window
# unless DISPLAY is given. An ENV entry replaces the default of that name.
# Every test with a window holds the x11-screen lock: without a window
# manager focus follows the pointer, so a window mapped by one test under
# another's captured pointer takes its focus (and pauses its game) or sends
# it motion. LOCK is kept for the tests that say so explicitly.
# Exit status 77 and GoogleTest's skip marker count as skipped, except in a
# window or window-manager test (DISPLAY, or the label display or wm) run
# under CI=true: there a skip fails the run, naming its reason, as a CI run
# that skipped its windows would pass without having looked at them. CI is
# read when the test runs: a script runs under
# tests/support/no_skip_under_ci.sh, and a test program links
# tests/support/NoSkipUnderCi.cpp, which turns a skipped case into a failed one.
include(CTest)
include(GoogleTest)
find_package(GTest REQUIRED)

set(BLOOP_TEST_SCRATCH ${CMAKE_BINARY_DIR}/test-scratch)
set(BLOOP_TEST_OUTPUT ${CMAKE_BINARY_DIR}/test-output)
file(MAKE_DIRECTORY ${BLOOP_TEST_OUTPUT})

function(bloop_add_test name)
  cmake_parse_arguments(PARSE_ARGV 1 T "DISPLAY;LOCK" "LABEL" "ENV;SOURCES;LIBS;COMMAND")
  if(T_DISPLAY)
    set(T_LOCK TRUE)
  endif()
  if(NOT T_LABEL)
    message(FATAL_ERROR "bloop_add_test(${name}) needs a LABEL")
  endif()

  # Each test process gets its own home, emptied whenever ctest loads the
  # tests: cases of one executable run side by side, and a file one of them
  # saves must not reach another, nor the next run. @CASE@ becomes the case's
  # own folder name.
  set(scratch ${BLOOP_TEST_SCRATCH}/${name})
  if(T_COMMAND)
    set(case_scratch ${scratch})
  else()
    set(case_scratch ${scratch}/@CASE@)
  endif()
  set(defaults
      SDL_AUDIODRIVER=dummy
      ALSOFT_DRIVERS=null
      BLOOPLAND_ALERTS=stderr
      HOME=${case_scratch}/home
      XDG_DATA_HOME=${case_scratch}/data
      BLOOP_TEST_SCRATCH=${case_scratch}/scratch
      BLOOP_TEST_OUTPUT=${BLOOP_TEST_OUTPUT}
      BLOOP_SOURCE_DIR=${CMAKE_SOURCE_DIR}
      BLOOP_BINARY_DIR=${CMAKE_BINARY_DIR})
  set(labels ${T_LABEL})
  set(window_test FALSE)
  if(T_DISPLAY OR "display" IN_LIST labels OR "wm" IN_LIST labels)
    set(window_test TRUE)
  endif()
  # Every test has a time limit, so that a hang costs minutes and not the
  # whole run. A window test gets more: it shares the screen lock and the
  # machine with the rest of the suite, and under the sanitizers a busy run
  # has taken a script a minute.
  set(timeout 120)
  if(T_DISPLAY)
    set(timeout 180)
    list(APPEND labels display)
    # libX11 and Mesa leak at exit and no suppression can name those leaks.
    list(APPEND defaults ASAN_OPTIONS=detect_leaks=0)
  else()
    list(APPEND defaults SDL_VIDEODRIVER=dummy)
  endif()

  set(env "")
  foreach(entry IN LISTS defaults)
    string(REGEX REPLACE "=.*" "" key "${entry}")
    set(overridden FALSE)
    foreach(override IN LISTS T_ENV)
      string(REGEX REPLACE "=.*" "" okey "${override}")
      if(okey STREQUAL key)
        set(overridden TRUE)
      endif()
    endforeach()
    if(NOT overridden)
      list(APPEND env "${entry}")
    endif()
  endforeach()
  list(APPEND env ${T_ENV})

  # Remember what each area's tests need built, so that a run of one area
  # (a sanitizer pass in CI, say) can build just that.
  foreach(label IN LISTS labels)
    set_property(GLOBAL APPEND PROPERTY BLOOP_TEST_LABELS ${label})
    if(T_COMMAND)
      set_property(GLOBAL APPEND PROPERTY BLOOP_TESTS_${label} ${T_COMMAND})
    else()
      set_property(GLOBAL APPEND PROPERTY BLOOP_TESTS_${label} ${name})
    endif()
  endforeach()

  if(T_COMMAND)
    set(command ${T_COMMAND})
    set(skip_marker SKIP_REGULAR_EXPRESSION "\\[  SKIPPED \\]")
    if(window_test)
      # A target is found by its name in the first word only; behind the wrapper it is
      # given by its path.
      list(GET command 0 first)
      if(TARGET ${first})
        list(REMOVE_AT command 0)
        list(PREPEND command $<TARGET_FILE:${first}>)
      endif()
      list(PREPEND command sh ${CMAKE_SOURCE_DIR}/tests/support/no_skip_under_ci.sh)
      # Its status alone, which the wrapper judges, makes it a skip.
      set(skip_marker "")
    endif()
    add_test(NAME ${name} COMMAND ${command})
    # Quoted one by one: the lists (labels, environment) must stay whole.
    set_tests_properties(${name} PROPERTIES
      LABELS "${labels}"
      TIMEOUT ${timeout}
      ENVIRONMENT "${env}"
      SKIP_RETURN_CODE 77
      ${skip_marker})
    if(T_LOCK)
      set_tests_properties(${name} PROPERTIES RESOURCE_LOCK x11-screen)
    endif()
    set(scratch_file ${CMAKE_CURRENT_BINARY_DIR}/${name}_scratch.cmake)
    file(GENERATE OUTPUT ${scratch_file} CONTENT
"file(REMOVE_RECURSE \"${scratch}\")
file(MAKE_DIRECTORY \"${scratch}/home\" \"${scratch}/data\")
")
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${scratch_file})
    return()
  endif()

  add_executable(${name} ${T_SOURCES})
  if(window_test)
    target_sources(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests/support/NoSkipUnderCi.cpp)
  endif()
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest_main GTest::gmock)
  # Discovery reads the list of cases at test time, so a build never has to
  # run a test binary (and never needs a display to finish). The case names
  # carry the executable's name, so suites of the same name never collide.
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
                       TEST_PREFIX "${name}." TEST_LIST ${name}_TESTS)
  # The discovery script cannot carry list-valued properties, so a second
  # script, run after it, sets them on every case it found.
  set(props_file ${CMAKE_CURRENT_BINARY_DIR}/${name}_properties.cmake)
  set(lock_line "")
  if(T_LOCK)
    set(lock_line "RESOURCE_LOCK x11-screen")
  endif()
  file(GENERATE OUTPUT ${props_file} CONTENT
"file(REMOVE_RECURSE \"${scratch}\")
foreach(case IN LISTS ${name}_TESTS)
  string(MD5 folder \"\${case}\")
  file(MAKE_DIRECTORY \"${scratch}/\${folder}/home\" \"${scratch}/\${folder}/data\")
  string(REPLACE \"@CASE@\" \"\${folder}\" case_env \"${env}\")
  set_tests_properties(\"\${case}\" PROPERTIES
    LABELS \"${labels}\"
    TIMEOUT ${timeout}
    ENVIRONMENT \"\${case_env}\"
    SKIP_REGULAR_EXPRESSION \"\\\\[  SKIPPED \\\\]\"
    ${lock_line})
endforeach()
")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${props_file})
endfunction()

# One target per test area, bloop_tests_<label>, building every program its
# tests run (words of script commands that name targets count too, as do
# their $<TARGET_FILE:...> words) and the resources they read. Called once,
# after every folder has registered.
function(bloop_add_label_targets)
  get_property(labels GLOBAL PROPERTY BLOOP_TEST_LABELS)
  list(REMOVE_DUPLICATES labels)
  foreach(label IN LISTS labels)
    get_property(words GLOBAL PROPERTY BLOOP_TESTS_${label})
    set(deps bloop_resources)
    foreach(word IN LISTS words)
      string(REGEX REPLACE "^\\$<TARGET_FILE:([^>]+)>$" "\\1" word "${word}")
      if(TARGET ${word})
        list(APPEND deps ${word})
      endif()
    endforeach()
    list(REMOVE_DUPLICATES deps)
    add_custom_target(bloop_tests_${label})
    add_dependencies(bloop_tests_${label} ${deps})
  endforeach()
endfunction()
