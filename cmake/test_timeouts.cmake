# Every test has a time limit, so a test that hangs (a modal box nobody answers, a browser that
# never loads) fails with its name instead of holding the whole run.
set(ZALK_TEST_TIMEOUT 300 CACHE STRING "Seconds a test may run unless it names its own limit")

# Gives each test of the calling directory that names no limit of its own ZALK_TEST_TIMEOUT.
# Called at the end of every directory that adds tests (a test's properties can be set only in
# the directory that made it); GoogleTest's discovered tests take the limit in their PROPERTIES.
function(zalk_limit_test_times)
  get_property(tests DIRECTORY PROPERTY TESTS)
  foreach(test IN LISTS tests)
    get_test_property(${test} TIMEOUT limit)
    if(NOT limit)
      set_tests_properties(${test} PROPERTIES TIMEOUT ${ZALK_TEST_TIMEOUT})
    endif()
  endforeach()
endfunction()
