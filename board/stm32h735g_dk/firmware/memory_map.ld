/* The memory map of the STM32H735G discovery board, shared by the firmware and the asset image.
 *
 * Code and constants run from the internal flash; the vector table comes first, where the
 * processor boots. Data, the zero-initialised data (with the 200 KiB heap) and the debug
 * channel live in AXI SRAM; the stack is in DTCM. External RAM holds the two frame buffers and,
 * right after them, the asset section, which the including script places. */

ENTRY(reset_handler)

MEMORY
{
    FLASH (rx)     : ORIGIN = 0x08000000, LENGTH = 1M
    DTCM (rw)      : ORIGIN = 0x20000000, LENGTH = 128K
    AXI_SRAM (rw)  : ORIGIN = 0x24000000, LENGTH = 320K
    HYPERRAM (rw)  : ORIGIN = 0x70000000, LENGTH = 16M
    EXT_FLASH (r)  : ORIGIN = 0x90000000, LENGTH = 64M
}

__stack_end = ORIGIN(DTCM) + LENGTH(DTCM);

SECTIONS
{
    .isr_vector : ALIGN(1024)
    {
        KEEP(*(.isr_vector))
    } > FLASH

    .text :
    {
        *(.text .text.*)
    } > FLASH

    .rodata :
    {
        *(.rodata .rodata.*)
    } > FLASH

    .ARM.exidx :
    {
        *(.ARM.exidx .ARM.exidx.* .gnu.linkonce.armexidx.*)
    } > FLASH

    .init_array :
    {
        __init_array_start = .;
        KEEP(*(.preinit_array))
        KEEP(*(SORT(.init_array.*)))
        KEEP(*(.init_array))
        __init_array_end = .;
    } > FLASH

    .data : ALIGN(4)
    {
        __data_start = .;
        *(.data .data.*)
        . = ALIGN(4);
        __data_end = .;
    } > AXI_SRAM AT > FLASH
    __data_load = LOADADDR(.data);

    .bss (NOLOAD) : ALIGN(4)
    {
        __bss_start = .;
        *(.bss .bss.* COMMON)
        . = ALIGN(4);
        __bss_end = .;
    } > AXI_SRAM

    .frame_buffers (NOLOAD) :
    {
        FB1 = .;
        . += 480 * 272 * 2;
        FB2 = .;
        . += 480 * 272 * 2;
    } > HYPERRAM

    /* Destructors of static objects never run: the firmware ends only at reset. */
    /DISCARD/ :
    {
        *(.fini_array .fini_array.*)
    }
}

ASSERT(FB1 == 0x70000000, "FB1 must start the external RAM")
ASSERT(FB2 == 0x7003fc00, "FB2 must follow FB1")
