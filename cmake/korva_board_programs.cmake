# The programs a board application becomes. An application is a library that defines
# korva::run_application (board/application.h) and links its assets library (korva_add_assets);
# each function builds in the builds where it applies and does nothing in the others.
#
#   korva_add_simulator(NAME APPLICATION lib TITLE "Korva thermostat")
#       the desktop simulator (host builds): the simulated board, its window (titled after the
#       application), touch scripts and figures around the application's event loop
#   korva_add_discovery_firmware(NAME APPLICATION lib ASSETS assets_lib [ASSET_IMAGE file])
#       the STM32H735G-DK's firmware (cross build): NAME.elf with its map and NAME.bin for the
#       internal flash, checked by tools/check_firmware, and the asset image for offset 0 of
#       the external flash (ASSET_IMAGE.bin, by default NAME-assets.bin), checked against the
#       asset compiler's section
#   korva_add_emulated_firmware(NAME APPLICATION lib ASSETS assets_lib)
#       the firmware of the emulated Cortex-M7 (cross build): NAME.elf, which QEMU's
#       mps2-an500 runs over the simulator's peripherals
include_guard(GLOBAL)

# The board folder, for the functions wherever they are called from.
macro(korva_board_paths)
    cmake_path(SET korva_board_dir NORMALIZE "${CMAKE_CURRENT_FUNCTION_LIST_DIR}/../board")
    set(korva_firmware_sections ${korva_board_dir}/cortex_m7/firmware_sections.ld)
endmacro()

function(korva_add_simulator name)
    cmake_parse_arguments(PARSE_ARGV 1 program "" "APPLICATION;TITLE" "")
    korva_board_paths()
    if(CMAKE_CROSSCOMPILING)
        return()
    endif()
    set(dir ${korva_board_dir}/simulator)
    add_executable(${name} ${dir}/main.cpp ${dir}/sim_init.cpp ${dir}/board_application.cpp)
    target_link_libraries(${name} PRIVATE ${program_APPLICATION} korva_simulator korva_warnings)
    # The window's title, which main.cpp gives the display.
    target_compile_definitions(${name} PRIVATE KORVA_APPLICATION_TITLE="${program_TITLE}")
endfunction()

# The linker options of a firmware image: no C start files, the board's linker script (which
# includes the other scripts of its folder and the shared sections of board/cortex_m7/), unused
# sections dropped, a map beside it. The image is linked again when any of those scripts changes.
function(korva_firmware_link_options target script_dir script)
    korva_board_paths()
    file(GLOB board_scripts CONFIGURE_DEPENDS ${script_dir}/*.ld)
    set_target_properties(${target} PROPERTIES SUFFIX .elf
        LINK_DEPENDS "${board_scripts};${korva_firmware_sections}")
    target_link_options(${target} PRIVATE
        -nostartfiles
        -L${script_dir}
        -L${korva_board_dir}/cortex_m7
        -T${script_dir}/${script}
        -Wl,--gc-sections
        -Wl,-Map=$<TARGET_FILE_DIR:${target}>/${target}.map
        -Wl,--no-warn-rwx-segments)
endfunction()

function(korva_add_discovery_firmware name)
    cmake_parse_arguments(PARSE_ARGV 1 program "" "APPLICATION;ASSETS;ASSET_IMAGE" "")
    korva_board_paths()
    if(NOT CMAKE_CROSSCOMPILING)
        return()
    endif()
    if(NOT program_ASSET_IMAGE)
        set(program_ASSET_IMAGE ${name}-assets)
    endif()
    set(script_dir ${korva_board_dir}/stm32h735g_dk/firmware)
    # The asset objects are linked as they are, not picked from their library, so that the
    # asset image holds every image and font whether the application refers to it or not.
    foreach(target ${name} ${name}-asset-image)
        add_executable(${target})
        target_sources(${target} PRIVATE $<TARGET_OBJECTS:${program_ASSETS}>
            $<TARGET_OBJECTS:korva_cortex_m7_runtime>)
        target_link_libraries(${target} PRIVATE korva_firmware_objects ${program_APPLICATION})
    endforeach()
    korva_firmware_link_options(${name} ${script_dir} stm32h735g_dk.ld)
    korva_firmware_link_options(${name}-asset-image ${script_dir} asset_image.ld)
    add_custom_command(TARGET ${name} POST_BUILD
        COMMAND ${CMAKE_OBJCOPY} -O binary $<TARGET_FILE:${name}>
            $<TARGET_FILE_DIR:${name}>/${name}.bin
        COMMAND ${PROJECT_SOURCE_DIR}/tools/check_firmware --quiet $<TARGET_FILE:${name}>
        COMMENT "Checking the firmware image ${name}"
        VERBATIM)
    set(asset_image $<TARGET_FILE_DIR:${name}-asset-image>/${program_ASSET_IMAGE}.bin)
    add_custom_command(TARGET ${name}-asset-image POST_BUILD
        COMMAND ${CMAKE_OBJCOPY} -O binary --only-section=.assets
            $<TARGET_FILE:${name}-asset-image> ${asset_image}
        COMMAND ${CMAKE_COMMAND} -E compare_files ${asset_image}
            $<TARGET_PROPERTY:${program_ASSETS},KORVA_FLASH_IMAGE>
        COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_PROPERTY:${program_ASSETS},KORVA_FONT_LICENSE>
            $<TARGET_FILE_DIR:${name}-asset-image>
        COMMENT "Checking the asset image of ${name} against the asset compiler's section"
        VERBATIM)
endfunction()

function(korva_add_emulated_firmware name)
    cmake_parse_arguments(PARSE_ARGV 1 program "" "APPLICATION;ASSETS" "")
    korva_board_paths()
    if(NOT CMAKE_CROSSCOMPILING)
        return()
    endif()
    set(script_dir ${korva_board_dir}/mps2_an500/firmware)
    # The simulator's application entry comes from a library of its own, after the objects, so
    # that the image is laid out as the board's own objects first.
    add_library(${name}_entry STATIC ${korva_board_dir}/simulator/board_application.cpp)
    target_link_libraries(${name}_entry PUBLIC ${program_APPLICATION} PRIVATE korva_warnings)
    get_property(board_sources GLOBAL PROPERTY KORVA_EMULATOR_SOURCES)
    add_executable(${name} ${board_sources}
        $<TARGET_OBJECTS:korva_cortex_m7_runtime> $<TARGET_OBJECTS:${program_ASSETS}>)
    target_link_libraries(${name} PRIVATE korva_board_mps2_an500 ${name}_entry korva_warnings)
    korva_firmware_link_options(${name} ${script_dir} mps2_an500.ld)
    # The emulated firmware defines the exit-time registration entry itself, as one that does
    # nothing (the C++ library's memory resources call it).
    add_custom_command(TARGET ${name} POST_BUILD
        COMMAND ${PROJECT_SOURCE_DIR}/tools/check_firmware --quiet --exit-registrations-dropped
            $<TARGET_FILE:${name}>
        COMMENT "Checking the emulated firmware's image ${name}"
        VERBATIM)
endfunction()
