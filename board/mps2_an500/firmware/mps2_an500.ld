/* The emulated Cortex-M7: QEMU's mps2-an500 machine, as `info mtree` shows it.
 *
 * Code and constants are in ZBT SSRAM1 at 0, where the core boots from the vector table. Data
 * and the zero-initialised data (with the 200 KiB heap) are in SSRAM2/3, with the stack at its
 * top. PSRAM holds the two frame buffers at the offsets the discovery board's external RAM has
 * them, the asset section right after them, and the emulated run's own bookkeeping block (touch
 * script, log records), which stays out of the board's heap.
 *
 * QEMU's ELF loader writes every loaded section into place, the assets too: there is no
 * external flash to copy them from. */

ENTRY(reset_handler)

MEMORY
{
    SSRAM1 (rx)   : ORIGIN = 0x00000000, LENGTH = 4M
    SSRAM23 (rw)  : ORIGIN = 0x20000000, LENGTH = 4M
    PSRAM (rw)    : ORIGIN = 0x60000000, LENGTH = 16M
}

__stack_end = ORIGIN(SSRAM23) + LENGTH(SSRAM23);

REGION_ALIAS("CODE", SSRAM1);
REGION_ALIAS("RAM", SSRAM23);
REGION_ALIAS("FRAME_RAM", PSRAM);
INCLUDE firmware_sections.ld

SECTIONS
{
    .assets :
    {
        __assets_start = .;
        KEEP(*(.assets .assets.*))
        __assets_end = .;
    } > PSRAM

    .emulator_memory (NOLOAD) : ALIGN(16)
    {
        __emulator_memory_start = .;
        . += 4M;
        __emulator_memory_end = .;
    } > PSRAM
}

ASSERT(FB1 == 0x60000000, "FB1 must start the PSRAM")
ASSERT(FB2 == 0x6003fc00, "FB2 must follow FB1")
ASSERT(__assets_start == 0x6007f800, "the assets must follow FB2")
