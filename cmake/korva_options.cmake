# Compile options shared by every target of the project.
#
# The runtime never uses exceptions or RTTI, on the host as on the target, so that what passes
# on the desktop is what runs on the board. -ffp-contract=off keeps float results bit-identical
# between x86-64 and the Cortex-M7: GCC would otherwise fuse a * b + c on the target only.

add_library(korva_options INTERFACE)
target_compile_definitions(korva_options INTERFACE $<$<NOT:$<BOOL:${CMAKE_CROSSCOMPILING}>>:KORVA_BARE_METAL=0>)
target_compile_options(korva_options INTERFACE
    -ffp-contract=off
    $<$<COMPILE_LANGUAGE:CXX>:-fno-exceptions -fno-rtti>
)

# Warnings are errors on the project's own code.
add_library(korva_warnings INTERFACE)
target_compile_options(korva_warnings INTERFACE
    -Wall -Wextra -Wpedantic -Werror
    -Wshadow -Wcast-align -Wnon-virtual-dtor -Woverloaded-virtual
    -Wimplicit-fallthrough -Wswitch -Wmissing-declarations
    -Wno-missing-field-initializers
)

if(KORVA_SANITIZE)
    set(korva_sanitizers -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
    add_compile_options(${korva_sanitizers})
    add_link_options(${korva_sanitizers})
endif()

# The fuzz build instruments everything for libFuzzer's coverage; only the fuzz targets link
# libFuzzer itself (fuzz/CMakeLists.txt).
if(KORVA_FUZZ)
    set(korva_fuzz_sanitizers -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
    add_compile_options(-fsanitize=fuzzer-no-link ${korva_fuzz_sanitizers})
    add_link_options(${korva_fuzz_sanitizers})
endif()

if(CMAKE_CROSSCOMPILING)
    target_compile_definitions(korva_options INTERFACE KORVA_BARE_METAL=1)
    # No thread-safe statics: the firmware has one thread and no guard functions to link.
    # -fno-math-errno lets sqrtf be the FPU's vsqrt.f32 instead of a library call that sets
    # errno.
    target_compile_options(korva_options INTERFACE
        $<$<COMPILE_LANGUAGE:CXX>:-fno-threadsafe-statics>
        -fno-math-errno
        -ffunction-sections -fdata-sections)
endif()
