# The test programs' heavy headers (GoogleTest, QtTest and the widgets they drive), parsed once
# per test program instead of once per file: most of a test file's compile time is those headers.
# Only test programs: the programs a user gets are built without a precompiled header.
option(ZALK_PRECOMPILE_TEST_HEADERS "Precompile the test programs' common headers" ON)

# g++ 12 takes the standard library's own string copies, inlined through a precompiled header,
# for reads and writes out of bounds: false alarms about its headers that it gives only then.
# Those four checks are left to clang (the sanitize build compiles the tests without this list).
function(zalk_quiet_precompiled_string_copies target)
  target_compile_options(${target} PRIVATE $<$<CXX_COMPILER_ID:GNU>:-Wno-array-bounds
                         -Wno-stringop-overread -Wno-stringop-overflow -Wno-restrict>)
endfunction()

function(zalk_precompile_gtest_headers target)
  if(ZALK_PRECOMPILE_TEST_HEADERS)
    target_precompile_headers(${target} PRIVATE <gtest/gtest.h> <string> <vector> <filesystem>)
    zalk_quiet_precompiled_string_copies(${target})
  endif()
endfunction()

# The Qt test programs of a folder share one precompiled header, made for the first of them
# that asks (QtTest names each folder in a macro, so the folders cannot share one).
function(zalk_precompile_qttest_headers target)
  if(NOT ZALK_PRECOMPILE_TEST_HEADERS)
    return()
  endif()
  get_property(maker DIRECTORY PROPERTY ZALK_QTTEST_HEADERS_TARGET)
  if(maker)
    target_precompile_headers(${target} REUSE_FROM ${maker})
  else()
    target_precompile_headers(${target} PRIVATE <QTest> <QApplication> <QLineEdit> <QPushButton>
                              <QPlainTextEdit> <QLabel> <QFile> <QDir> <QTimer> <string> <vector>)
    set_property(DIRECTORY PROPERTY ZALK_QTTEST_HEADERS_TARGET ${target})
  endif()
  zalk_quiet_precompiled_string_copies(${target})
endfunction()
