#include "bitmap_font_source.h"

#include "failure.h"
#include "source_bytes.h"

#include <cmath>
#include <cstdint>
#include <iomanip>
#include <sstream>
#include <string>

namespace korva::assets {
namespace {

constexpr int MAX_BITMAP_SIDE = 255;

std::string code_point_name(char32_t c) {
    std::ostringstream out;
    out << std::uppercase << std::hex << std::setfill('0') << std::setw(4)
        << static_cast<std::uint32_t>(c);
    return out.str();
}

std::string float_literal(float value) {
    std::ostringstream out;
    if (std::trunc(value) == value) {
        out << std::fixed << std::setprecision(1) << value;
    } else {
        out << std::setprecision(9) << value;
    }
    return out.str() + "f";
}

std::string glyphs_name(const FontSymbols& symbols, std::int16_t pixel_size) {
    return symbols.name + "_GLYPHS_" + std::to_string(pixel_size);
}

void write_character_map(std::ostream& out, const RasterizedFont& font,
                         const FontSymbols& symbols) {
    const std::string_view name = font.family_name;
    out << "constexpr std::uint8_t " << symbols.name << "_FAMILY_NAME[] = {\n";
    write_bytes(out, {reinterpret_cast<const std::uint8_t*>(name.data()), name.size()}, "    ");
    out << "};\n\nconstexpr korva::CharacterMapEntry " << symbols.name << "_CHARACTER_MAP[] = {\n";
    for (std::size_t i = 0; i < font.code_points.size(); ++i) {
        out << "    {0x" << code_point_name(font.code_points[i]) << ", " << i << "},\n";
    }
    out << "};\n\n";
}

// Glyph records of one set; offset is where the set's coverage starts in the data block.
void write_glyph_set(std::ostream& out, const RasterizedFont& font, const RasterizedGlyphSet& set,
                     const FontSymbols& symbols, std::size_t& offset) {
    out << "// " << set.pixel_size << " pixels\n"
        << "constexpr korva::BitmapGlyph " << glyphs_name(symbols, set.pixel_size) << "[] = {\n";
    for (std::size_t i = 0; i < set.glyphs.size(); ++i) {
        const RasterizedGlyph& glyph = set.glyphs[i];
        // The record keeps the bitmap's sizes in a byte each.
        if (glyph.width > MAX_BITMAP_SIDE || glyph.height > MAX_BITMAP_SIDE) {
            fail("the glyph of U+" + code_point_name(font.code_points[i]) + " at " +
                 std::to_string(set.pixel_size) + " pixels is " + std::to_string(glyph.width) +
                 " x " + std::to_string(glyph.height) + " pixels; a glyph bitmap has at most " +
                 std::to_string(MAX_BITMAP_SIDE) + " pixels a side");
        }
        out << "    {" << glyph.x << ", " << glyph.y << ", " << glyph.width << ", " << glyph.height
            << ", " << glyph.x_advance << ", ";
        if (glyph.coverage.empty()) {
            out << "nullptr";
        } else {
            out << symbols.data << " + " << offset;
            offset += glyph.coverage.size();
        }
        out << "}, // U+" << code_point_name(font.code_points[i]) << '\n';
    }
    out << "};\n\n";
}

} // namespace

std::vector<std::uint8_t> font_data(const RasterizedFont& font) {
    std::vector<std::uint8_t> data;
    for (const RasterizedGlyphSet& set : font.glyph_sets) {
        for (const RasterizedGlyph& glyph : set.glyphs) {
            data.insert(data.end(), glyph.coverage.begin(), glyph.coverage.end());
        }
    }
    return data;
}

void write_font_tables(std::ostream& out, const RasterizedFont& font, const FontSymbols& symbols) {
    write_character_map(out, font, symbols);
    std::size_t offset = 0;
    for (const RasterizedGlyphSet& set : font.glyph_sets) {
        write_glyph_set(out, font, set, symbols, offset);
    }
    out << "constexpr korva::BitmapGlyphs " << symbols.name << "_GLYPH_SETS[] = {\n";
    for (const RasterizedGlyphSet& set : font.glyph_sets) {
        out << "    {" << set.pixel_size << ", {" << glyphs_name(symbols, set.pixel_size) << ", "
            << set.glyphs.size() << "}},\n";
    }
    out << "};\n\n";
}

void write_font_descriptor(std::ostream& out, const RasterizedFont& font,
                           const FontSymbols& symbols) {
    const FontMetrics& m = font.metrics;
    out << "// \"" << font.family_name << "\", weight " << font.weight
        << (font.italic ? ", italic" : ", upright") << ", from " << font.source_name << "\n"
        << "extern const korva::BitmapFont " << symbols.name << ";\n"
        << "constinit const korva::BitmapFont " << symbols.name << " = {\n"
        << "    {" << symbols.name << "_FAMILY_NAME, " << font.family_name.size() << "},\n"
        << "    {" << symbols.name << "_CHARACTER_MAP, " << font.code_points.size() << "},\n"
        << "    " << float_literal(m.units_per_em) << ",\n"
        << "    " << float_literal(m.ascent) << ",\n"
        << "    " << float_literal(m.descent) << ",\n"
        << "    " << float_literal(m.x_height) << ",\n"
        << "    " << float_literal(m.cap_height) << ",\n"
        << "    {" << symbols.name << "_GLYPH_SETS, " << font.glyph_sets.size() << "},\n"
        << "    " << font.weight << ",\n"
        << "    " << (font.italic ? "true" : "false") << ",\n"
        << "    false,\n"
        << "};\n";
}

std::string bitmap_font_source(const RasterizedFont& font, const std::string& name,
                               const std::string& cpp_namespace) {
    const FontSymbols symbols{name, name + "_DATA"};
    std::ostringstream out;
    out << "// Generated by the asset compiler from " << font.source_name << ": do not edit.\n"
        << "// Family \"" << font.family_name << "\", weight " << font.weight
        << (font.italic ? ", italic" : ", upright") << "; pixel sizes";
    for (const RasterizedGlyphSet& set : font.glyph_sets) {
        out << ' ' << set.pixel_size;
    }
    out << "; " << font.code_points.size() << " characters.\n"
        << "// clang-format off\n"
        << "#include \"core/rendering/bitmap_font.h\"\n\n"
        << "#include <cstdint>\n\n"
        << "namespace " << cpp_namespace << " {\n"
        << "namespace {\n\n"
        << "// The coverage of every glyph, set after set.\n"
        << "constexpr std::uint8_t " << symbols.data << "[] = {\n";
    write_bytes(out, font_data(font), "    ");
    out << "};\n\n";
    write_font_tables(out, font, symbols);
    out << "} // namespace\n\n";
    write_font_descriptor(out, font, symbols);
    out << "\n} // namespace " << cpp_namespace << "\n"
        << "// clang-format on\n";
    return out.str();
}

} // namespace korva::assets
