// The font command: one font rasterised into a source file of its own, as the renderer's test
// fonts are made.
//
//   korva_asset_compiler font --input Inter-Regular.otf --output inter_regular.cpp --symbol NAME
//       --sizes 12,14,16 --chars 0x20-0x7E,0x2026 [--namespace korva::testing]
//       [--family "Inter"] [--weight 400] [--italic | --upright] [--check]
//
// --check compares with the output file instead of writing it, and fails when they differ.
#pragma once

namespace korva::assets {

// argv[0] is the first argument after "font". Returns the exit status.
int run_font_command(int argc, char** argv);

} // namespace korva::assets
