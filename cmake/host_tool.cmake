# korva_add_host_tool(STEP IMPORTED SOURCE_DIR PROGRAM RESULT): a program of ours that the build
# runs (the asset compiler, the UI compiler). It is built for the host as a project of its own,
# so that neither the cross toolchain nor the sanitizers of the debug build apply to it, in the
# build tree's folder of the same name as its source folder. STEP is the step that builds it,
# IMPORTED the program under a target name (korva::...), and RESULT is set to its path.
include_guard(GLOBAL)
include(ExternalProject)

function(korva_add_host_tool step imported source_dir program_name result)
    file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${source_dir})
    set(binary_dir ${CMAKE_BINARY_DIR}/${folder})
    set(program ${binary_dir}/${program_name})
    ExternalProject_Add(${step}
        SOURCE_DIR ${source_dir}
        BINARY_DIR ${binary_dir}
        CMAKE_ARGS -DCMAKE_BUILD_TYPE=Release
        INSTALL_COMMAND ""
        BUILD_ALWAYS ON
        BUILD_BYPRODUCTS ${program}
    )
    add_executable(${imported} IMPORTED GLOBAL)
    set_target_properties(${imported} PROPERTIES IMPORTED_LOCATION ${program})
    add_dependencies(${imported} ${step})
    set(${result} ${program} PARENT_SCOPE)
endfunction()
