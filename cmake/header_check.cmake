# Every header compiles on its own: one translation unit per header that includes only it.
# Built in the debug and the cross configuration (KORVA_HEADER_CHECK), so the static assertions
# on record layouts of the 32-bit target run for headers that no runtime source includes yet.
file(GLOB_RECURSE korva_runtime_headers CONFIGURE_DEPENDS RELATIVE ${PROJECT_SOURCE_DIR}/internal
    ${PROJECT_SOURCE_DIR}/internal/*.h)
file(GLOB_RECURSE korva_demo_headers CONFIGURE_DEPENDS RELATIVE ${PROJECT_SOURCE_DIR}
    ${PROJECT_SOURCE_DIR}/demo/*.h)
file(GLOB_RECURSE korva_board_headers CONFIGURE_DEPENDS RELATIVE ${PROJECT_SOURCE_DIR}
    ${PROJECT_SOURCE_DIR}/board/*.h)
set(header_check_sources)
foreach(header IN LISTS korva_runtime_headers korva_demo_headers korva_board_headers)
    string(MAKE_C_IDENTIFIER ${header} id)
    set(source ${CMAKE_BINARY_DIR}/header_check/${id}.cpp)
    file(CONFIGURE OUTPUT ${source} CONTENT "#include \"${header}\"\n")
    list(APPEND header_check_sources ${source})
endforeach()
add_library(korva_header_check OBJECT ${header_check_sources})
target_link_libraries(korva_header_check PRIVATE korva_demo korva_board korva_warnings)
