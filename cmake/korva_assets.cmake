# korva_add_assets: an application's embedded images and fonts, compiled at build time.
#
#   korva_add_assets(TARGET IMAGES images.txt FONTS fonts.txt FONT_FILES a.otf ...
#                    FONT_LICENSE licence.txt HEADERS folder [SOURCES extra.cpp ...]
#                    [NAME "the panel's"])
#
# runs the asset compiler (tools/asset_compiler, a host program built as a project of its own)
# over the image list, whose artwork lies beside it, and the font list, and makes TARGET a
# static library of the tables it writes (embedded_assets.cpp: the descriptors
# KORVA_EMBEDDED_RESOURCE_<n> and the asset section) and the extra sources. HEADERS is the
# folder, from the source tree's root, whose embedded_images.h and embedded_fonts.h declare the
# descriptors. Properties of
# TARGET: KORVA_FLASH_IMAGE, the asset section's bytes as the compiler laid them out (a
# firmware's linked asset image must be exactly these), and KORVA_FONT_LICENSE, the licence of
# the fonts' renderings, which ships beside the image.
include_guard(GLOBAL)
include(${CMAKE_CURRENT_LIST_DIR}/host_tool.cmake)

# korva::asset_compiler names the program for the tests of its refusals and for the test fonts.
korva_add_host_tool(korva_asset_compiler korva::asset_compiler
    ${PROJECT_SOURCE_DIR}/tools/asset_compiler korva_asset_compiler korva_asset_compiler_program)

function(korva_add_assets target)
    cmake_parse_arguments(PARSE_ARGV 1 assets "" "IMAGES;FONTS;FONT_LICENSE;HEADERS;NAME"
        "FONT_FILES;SOURCES")
    if(NOT assets_NAME)
        set(assets_NAME "${target}'s")
    endif()
    get_filename_component(image_list ${assets_IMAGES} ABSOLUTE)
    get_filename_component(font_list ${assets_FONTS} ABSOLUTE)
    get_filename_component(artwork_dir ${image_list} DIRECTORY)
    file(GLOB artwork CONFIGURE_DEPENDS ${artwork_dir}/*.svg)
    set(output_dir ${CMAKE_CURRENT_BINARY_DIR}/${target}_assets)
    set(tables ${output_dir}/embedded_assets.cpp)
    set(flash_image ${output_dir}/korva_assets.bin)
    add_custom_command(
        OUTPUT ${tables} ${flash_image}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${output_dir}
        COMMAND ${korva_asset_compiler_program} assets ${image_list} ${font_list} ${tables}
            ${flash_image} ${assets_HEADERS}
        DEPENDS korva_asset_compiler ${korva_asset_compiler_program} ${image_list} ${font_list}
            ${artwork} ${assets_FONT_FILES}
        COMMENT "Compiling ${assets_NAME} embedded images and fonts"
        VERBATIM
    )
    get_filename_component(font_license ${assets_FONT_LICENSE} ABSOLUTE)
    add_library(${target} STATIC ${tables} ${assets_SOURCES})
    target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${target} PUBLIC korva_core PRIVATE korva_warnings)
    set_target_properties(${target} PROPERTIES
        KORVA_FLASH_IMAGE ${flash_image}
        KORVA_FONT_LICENSE ${font_license})
endfunction()
