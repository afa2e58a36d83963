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

REGION_ALIAS("CODE", FLASH);
REGION_ALIAS("RAM", AXI_SRAM);
REGION_ALIAS("FRAME_RAM", HYPERRAM);
INCLUDE firmware_sections.ld

ASSERT(FB1 == 0x70000000, "FB1 must start the external RAM")
ASSERT(FB2 == 0x7003fc00, "FB2 must follow FB1")
