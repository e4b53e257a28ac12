# The house rules (docs/architecture.md) as tests: the format, the layering of the includes, the private
# headers, and that each layer library links with only the layers below it.

add_test(NAME HouseRules.Format COMMAND ${PROJECT_SOURCE_DIR}/scripts/check-format ${PROJECT_SOURCE_DIR})
add_test(NAME HouseRules.Layers COMMAND ${PROJECT_SOURCE_DIR}/scripts/check-layers ${PROJECT_SOURCE_DIR})
add_test(NAME HouseRules.ChecksCatchPlantedViolations
         COMMAND ${CMAKE_CURRENT_LIST_DIR}/planted-violations.sh ${PROJECT_SOURCE_DIR})

# One program per layer, built with the rest: its link fails the build when the layer reaches above itself.
# A static layer is linked whole; a shared one (sanitizer builds) is checked by the linker, which refuses
# a program whose shared libraries leave a symbol undefined.
get_property(layer_libraries GLOBAL PROPERTY TONDERA_LAYER_LIBRARIES)
foreach(layer IN LISTS layer_libraries)
  get_target_property(kind ${layer} TYPE)
  if(kind STREQUAL "STATIC_LIBRARY")
    set(linked "$<LINK_LIBRARY:WHOLE_ARCHIVE,${layer}>")
  elseif(kind STREQUAL "SHARED_LIBRARY")
    set(linked ${layer})
  else()
    continue()
  endif()
  add_executable(link_${layer} ${CMAKE_CURRENT_LIST_DIR}/LinkCheck.cpp)
  target_compile_options(link_${layer} PRIVATE ${TONDERA_WARNINGS})
  target_link_libraries(link_${layer} PRIVATE ${linked})
  target_link_options(link_${layer} PRIVATE -Wl,--no-as-needed)
  add_test(NAME HouseRules.LinksAlone.${layer} COMMAND link_${layer})
endforeach()
