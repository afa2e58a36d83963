/* The firmware: the board's memory map, with the asset section as no-load memory that init
 * fills from the external flash. */

INCLUDE memory_map.ld

SECTIONS
{
    .assets (NOLOAD) :
    {
        __assets_start = .;
        KEEP(*(.assets .assets.*))
        __assets_end = .;
    } > HYPERRAM
}

ASSERT(__assets_start == 0x7007f800, "the assets must follow FB2")
