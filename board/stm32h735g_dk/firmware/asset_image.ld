/* The asset image: the same program as the firmware, linked with the content of the asset
 * section at offset 0 of the external flash, from where init copies it to the addresses the
 * firmware uses. Only that section is kept (korva-assets.bin). */

INCLUDE memory_map.ld

SECTIONS
{
    .assets :
    {
        __assets_start = .;
        KEEP(*(.assets .assets.*))
        __assets_end = .;
    } > HYPERRAM AT > EXT_FLASH
}

ASSERT(__assets_start == 0x7007f800, "the assets must follow FB2")
ASSERT(LOADADDR(.assets) == ORIGIN(EXT_FLASH), "the asset image starts the external flash")
