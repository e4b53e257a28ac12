# The scene census reads the source tree for the content types the code opens.
target_compile_definitions(test_content PRIVATE TONDERA_SOURCE_DIR="${PROJECT_SOURCE_DIR}")

# Ten minutes of simulated play on the whole shipped scene outlast the default limit under the sanitizers.
# The discovered tests are defined when ctest reads the include files, so the longer limit is set from an
# include file read after them.
set(session_timeout "${CMAKE_CURRENT_BINARY_DIR}/test_content_session_timeout.cmake")
file(WRITE "${session_timeout}"
     "set_tests_properties(InterstitialSessionTest.TenMinutesOfPlayShowTheInterstitialsThePacingsTimelineGives PROPERTIES TIMEOUT 480)\n")
set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${session_timeout}")
