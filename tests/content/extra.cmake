# The scene census reads the source tree for the content types the code opens.
target_compile_definitions(test_content PRIVATE TONDERA_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
