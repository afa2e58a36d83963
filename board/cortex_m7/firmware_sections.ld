/* The sections of a Cortex-M7 firmware of ours, shared by the boards' linker scripts. Each
 * defines its memory and names three regions before including this file:
 *
 *   CODE       where the processor boots: the vector table first, then code, constants, the
 *              static constructors' table and the load image of the initialised data;
 *   RAM        the initialised and the zero-initialised data (with the 200 KiB heap);
 *   FRAME_RAM  the two frame buffers at its start; the board places the asset section after.
 *
 * The board also defines __stack_end, the top of the stack. */

SECTIONS
{
    .isr_vector : ALIGN(1024)
    {
        KEEP(*(.isr_vector))
    } > CODE

    .text :
    {
        *(.text .text.*)
    } > CODE

    .rodata :
    {
        *(.rodata .rodata.*)
    } > CODE

    .ARM.exidx :
    {
        *(.ARM.exidx .ARM.exidx.* .gnu.linkonce.armexidx.*)
    } > CODE

    .init_array :
    {
        __init_array_start = .;
        KEEP(*(.preinit_array))
        KEEP(*(SORT(.init_array.*)))
        KEEP(*(.init_array))
        __init_array_end = .;
    } > CODE

    .data : ALIGN(4)
    {
        __data_start = .;
        *(.data .data.*)
        . = ALIGN(4);
        __data_end = .;
    } > RAM AT > CODE
    __data_load = LOADADDR(.data);

    .bss (NOLOAD) : ALIGN(4)
    {
        __bss_start = .;
        *(.bss .bss.* COMMON)
        . = ALIGN(4);
        __bss_end = .;
    } > RAM

    .frame_buffers (NOLOAD) :
    {
        FB1 = .;
        . += 480 * 272 * 2;
        FB2 = .;
        . += 480 * 272 * 2;
    } > FRAME_RAM

    /* Destructors of static objects never run: the firmware ends only at reset. */
    /DISCARD/ :
    {
        *(.fini_array .fini_array.*)
    }
}
