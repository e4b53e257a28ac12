# The interoperation tests run the reference JSON delta peer (tests/peer, installed by scripts/setup).
target_compile_definitions(test_foundation_json PRIVATE TONDERA_PEER_DIR="${PROJECT_SOURCE_DIR}/tests/peer")
