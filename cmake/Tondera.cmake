# tondera_layer(<folder> <target> DEPS <libs...> [EXCLUDE <subfolders...>])
# Every .cpp below the folder belongs to the layer; new files are picked up on the next build.
# A layer without sources yet is an interface library, so that layers above can link it already.
# Sanitizer builds make the layers shared: every check site carries its own data record, which the linker
# cannot merge, so each statically linked test program would carry a copy of every layer's records (about
# 160 MB a program, 13 GB a build). Shared, the records exist once per layer.
if(TONDERA_SANITIZE)
  set(TONDERA_LAYER_KIND SHARED)
else()
  set(TONDERA_LAYER_KIND STATIC)
endif()
set(TONDERA_TOP_LAYER "" CACHE INTERNAL "")
function(tondera_layer folder target)
  cmake_parse_arguments(L "" "" "DEPS;EXCLUDE" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/${folder}/*.cpp")
  foreach(ex IN LISTS L_EXCLUDE)
    list(FILTER sources EXCLUDE REGEX "^${PROJECT_SOURCE_DIR}/${ex}/")
  endforeach()
  if(sources)
    add_library(${target} ${TONDERA_LAYER_KIND} ${sources})
    target_compile_options(${target} PRIVATE ${TONDERA_WARNINGS})
    target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${target} PUBLIC ${L_DEPS})
  else()
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${target} INTERFACE ${L_DEPS})
  endif()
  set(TONDERA_TOP_LAYER ${target} CACHE INTERNAL "")
  set_property(GLOBAL APPEND PROPERTY TONDERA_LAYER_LIBRARIES ${target})
endfunction()

# tondera_test(<name> <sources...>): one GoogleTest executable, each test its own CTest case,
# so that every test starts from a fresh process as well as a fresh engine.
function(tondera_test name)
  add_executable(${name} ${ARGN})
  target_compile_options(${name} PRIVATE ${TONDERA_WARNINGS})
  target_link_libraries(${name} PRIVATE tondera_test_support GTest::gmock GTest::gtest GTest::gtest_main)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 120)
endfunction()
