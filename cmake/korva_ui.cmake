# korva_add_ui: component descriptions (.kui files) compiled into a target's sources.
#
#   korva_add_ui(TARGET SOURCES a.kui b.kui ... [NAMESPACE ns] [INCLUDE_PREFIX demo/ui/]
#                [IMAGES image_list.txt IMAGES_HEADER demo/assets/embedded_images.h]
#                [TRANSLATION_DOMAIN domain])
#
# runs korva-ui-compiler over all the files of the call together (each sees the components of
# the others) and adds, for each a.kui, the generated a.cpp to the target; the target and its
# users include the generated a.h as "a.h", or as "demo/ui/a.h" with that prefix (which keeps
# apart two targets that compile the same descriptions). Images named by path in the
# descriptions are looked up in the image list of the asset compiler. The compiler is a host program, built as a project of its
# own so that the cross toolchain and the sanitizers do not apply to it; host and cross builds
# run it alike.
include_guard(GLOBAL)
include(${CMAKE_CURRENT_LIST_DIR}/host_tool.cmake)

korva_add_host_tool(korva_ui_compiler_build korva::ui_compiler
    ${PROJECT_SOURCE_DIR}/tools/ui_compiler korva-ui-compiler korva_ui_compiler)

function(korva_add_ui target)
    cmake_parse_arguments(PARSE_ARGV 1 ui ""
        "NAMESPACE;INCLUDE_PREFIX;IMAGES;IMAGES_HEADER;TRANSLATION_DOMAIN" "SOURCES")
    if(NOT ui_NAMESPACE)
        set(ui_NAMESPACE korva)
    endif()
    set(include_dir ${CMAKE_CURRENT_BINARY_DIR}/${target}_ui)
    set(output_dir ${include_dir}/${ui_INCLUDE_PREFIX})
    set(outputs)
    set(sources)
    set(generated_sources)
    foreach(source IN LISTS ui_SOURCES)
        get_filename_component(absolute ${source} ABSOLUTE)
        get_filename_component(stem ${source} NAME_WE)
        list(APPEND sources ${absolute})
        list(APPEND outputs ${output_dir}/${stem}.h ${output_dir}/${stem}.cpp)
        list(APPEND generated_sources ${output_dir}/${stem}.cpp)
    endforeach()
    set(image_arguments)
    set(image_dependencies)
    if(ui_IMAGES)
        get_filename_component(image_list ${ui_IMAGES} ABSOLUTE)
        set(image_arguments --images ${image_list} --images-header ${ui_IMAGES_HEADER})
        set(image_dependencies ${image_list})
    endif()
    set(translation_arguments)
    if(ui_TRANSLATION_DOMAIN)
        set(translation_arguments --translation-domain ${ui_TRANSLATION_DOMAIN})
    endif()
    add_custom_command(
        OUTPUT ${outputs}
        COMMAND ${korva_ui_compiler} --output-dir ${output_dir} --namespace ${ui_NAMESPACE}
            --include-prefix "${ui_INCLUDE_PREFIX}" ${image_arguments} ${translation_arguments}
            ${sources}
        DEPENDS korva_ui_compiler_build ${korva_ui_compiler} ${sources} ${image_dependencies}
        COMMENT "Compiling the component descriptions of ${target}"
        VERBATIM
    )
    target_sources(${target} PRIVATE ${generated_sources})
    target_include_directories(${target} PUBLIC ${include_dir})
endfunction()
