# The option tests run the application itself.
add_dependencies(test_app tondera)
target_compile_definitions(test_app PRIVATE TONDERA_BINARY="$<TARGET_FILE:tondera>")
