# Cross build for the STM32H735 (Cortex-M7 with the double-precision FPU, hard-float ABI).
set(CMAKE_SYSTEM_NAME Generic)
set(CMAKE_SYSTEM_PROCESSOR cortex-m7)

set(CMAKE_C_COMPILER arm-none-eabi-gcc)
set(CMAKE_CXX_COMPILER arm-none-eabi-g++)
set(CMAKE_ASM_COMPILER arm-none-eabi-gcc)
set(CMAKE_OBJCOPY arm-none-eabi-objcopy)
set(CMAKE_SIZE arm-none-eabi-size)

# Compiler checks link a test program; without a board linker script only a static library links.
set(CMAKE_TRY_COMPILE_TARGET_TYPE STATIC_LIBRARY)

set(korva_cpu_flags "-mcpu=cortex-m7 -mthumb -mfpu=fpv5-d16 -mfloat-abi=hard")
set(CMAKE_C_FLAGS_INIT "${korva_cpu_flags}")
set(CMAKE_CXX_FLAGS_INIT "${korva_cpu_flags}")
set(CMAKE_ASM_FLAGS_INIT "${korva_cpu_flags}")
set(CMAKE_EXE_LINKER_FLAGS_INIT "${korva_cpu_flags} --specs=nano.specs")
# Debug information leaves the loaded image unchanged; the size report reads the source file of
# every function from it.
set(CMAKE_C_FLAGS_MINSIZEREL_INIT "-Os -g")
set(CMAKE_CXX_FLAGS_MINSIZEREL_INIT "-Os -g")
set(CMAKE_EXE_LINKER_FLAGS_MINSIZEREL_INIT "-g")

set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
