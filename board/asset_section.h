// KORVA_ASSET_DATA marks the static data of the embedded assets (textures and fonts). On the
// board it lands in the asset section: linked at offset 0 of the external flash as its own
// image and copied into external RAM at start-up. On the host it is ordinary constant data.
#pragma once

#if KORVA_BARE_METAL
#define KORVA_ASSET_DATA [[gnu::section(".assets")]]
#else
#define KORVA_ASSET_DATA
#endif
