# The development backend: a program of the test tree, so that the game never links the server.
add_executable(tondera_devserver ${CMAKE_CURRENT_LIST_DIR}/DevServerMain.cpp)
target_compile_options(tondera_devserver PRIVATE ${TONDERA_WARNINGS})
target_link_libraries(tondera_devserver PRIVATE tondera_test_support CLI11::CLI11)
