# The loopback test server (tests/support/backend) runs on cpp-httplib, which Debian ships as a library;
# only the test support links it, never the game.
pkg_check_modules(HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
target_link_libraries(tondera_test_support PRIVATE PkgConfig::HTTPLIB)
