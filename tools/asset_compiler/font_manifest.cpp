/*
 * Reads the font list line by line into numbered rasterization requests. The first word decides
 * the kind of line: digits alone are a font number and lead to read_font, while another word is a
 * setting key and leads to read_setting. The settings gather in one FontSettings, which each font
 * copies, so a setting holds for the fonts below it until its key appears again. The first fault
 * ends the process, so a returned list is complete.
 */
#include "font_manifest.h"

#include "code_point_ranges.h"
#include "failure.h"

#include <charconv>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

namespace korva::assets {
namespace {

// What the setting lines have said so far.
struct FontSettings {
    std::optional<std::vector<char32_t>> code_points;
    std::optional<std::vector<std::int16_t>> pixel_sizes;
    // May stay empty; rasterize_font then takes the metrics from the font file.
    std::optional<FontMetrics> metrics;
};

// Reads five numbers with one character between neighbours, then compares the four characters at
// once: "2048,1984,-494,1084,1490" leaves ",,,," in c. The peek refuses text after the last
// number.
std::optional<FontMetrics> parse_metrics(const std::string& text) {
    FontMetrics m;
    char c[4] = {};
    std::istringstream in(text);
    if (!(in >> m.units_per_em >> c[0] >> m.ascent >> c[1] >> m.descent >> c[2] >> m.x_height >>
          c[3] >> m.cap_height) ||
        in.peek() != EOF || std::string(c, 4) != ",,,," || m.units_per_em <= 0) {
        return std::nullopt;
    }
    return m;
}

std::optional<std::uint16_t> parse_weight(const std::string& text) {
    std::uint16_t weight = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), weight);
    if (error != std::errc() || end != text.data() + text.size() || weight == 0) {
        return std::nullopt;
    }
    return weight;
}

// where is the start of a message, path and line number, and already ends in a colon and a space.
void read_setting(const std::string& key, const std::string& value, const std::string& where,
                  FontSettings& settings) {
    if (key == "characters") {
        settings.code_points = parse_code_points(value);
        if (!settings.code_points) {
            fail(where + "characters \"" + value + "\" are not code points and ranges");
        }
    } else if (key == "sizes") {
        settings.pixel_sizes = parse_pixel_sizes(value);
        if (!settings.pixel_sizes) {
            fail(where + "sizes \"" + value + "\" are not pixel sizes");
        }
    } else if (key == "metrics") {
        settings.metrics = parse_metrics(value);
        if (!settings.metrics) {
            fail(where + "metrics \"" + value +
                 "\" are not UNITS_PER_EM,ASCENT,DESCENT,X_HEIGHT,CAP_HEIGHT");
        }
    } else {
        fail(where + "unknown setting \"" + key + "\" (characters, sizes, metrics)");
    }
}

// The caller has already taken the number from fields, so reading goes on at the font file.
FontEntry read_font(std::istringstream& fields, const std::string& number,
                    const std::filesystem::path& list, const std::string& where,
                    const FontSettings& settings, int expected) {
    std::string file, weight, family;
    // std::ws skips the blanks before the family name, which getline then takes with its inner
    // spaces; a line that ends after the weight fails here.
    if (!(fields >> file >> weight >> std::ws) || !std::getline(fields, family)) {
        fail(where + "expected: number font-file weight family");
    }
    // Drops trailing blanks and the \r that a list with Windows line ends leaves.
    family.erase(family.find_last_not_of(" \t\r") + 1);
    // Comparing as text also refuses leading zeros: "013" is not "13".
    if (number != std::to_string(expected)) {
        fail(where + "font number " + number + " where " + std::to_string(expected) +
             " comes next");
    }
    if (!settings.code_points || !settings.pixel_sizes) {
        fail(where + "the characters and sizes must be set before the first font");
    }
    const std::optional<std::uint16_t> font_weight = parse_weight(weight);
    if (!font_weight) {
        fail(where + "weight \"" + weight + "\" is not a number from 1 to 65535");
    }
    FontEntry entry{expected, {}};
    FontRasterization& r = entry.rasterization;
    r.font_file = std::filesystem::path(file).is_absolute() ? std::filesystem::path(file)
                                                            : list.parent_path() / file;
    r.code_points = *settings.code_points;
    r.pixel_sizes = *settings.pixel_sizes;
    r.family_name = family;
    r.weight = font_weight;
    // A font line has no field for the slant; setting false keeps rasterize_font from consulting
    // the file's style flags.
    r.italic = false;
    r.metrics = settings.metrics;
    return entry;
}

} // namespace

std::vector<FontEntry> read_font_manifest(const std::filesystem::path& path, int first_number) {
    std::ifstream file(path);
    if (!file) {
        fail("cannot read the font list " + path.string());
    }
    std::vector<FontEntry> entries;
    FontSettings settings;
    std::string line;
    for (int line_number = 1; std::getline(file, line); ++line_number) {
        const std::string where = path.string() + ":" + std::to_string(line_number) + ": ";
        std::istringstream fields(line);
        std::string first;
        // On a blank line the extraction fails, so first[0] is read only when there is a word.
        if (!(fields >> first) || first[0] == '#') {
            continue;
        }
        if (first.find_first_not_of("0123456789") != std::string::npos) {
            std::string value;
            // The value is a single word, so its commas take no blanks after them; the rest of the
            // line is not read and can hold a remark.
            if (!(fields >> value)) {
                fail(where + "the setting \"" + first + "\" has no value");
            }
            read_setting(first, value, where, settings);
            continue;
        }
        // With first_number 13 and two fonts read, the next must be 15.
        const int expected = first_number + static_cast<int>(entries.size());
        entries.push_back(read_font(fields, first, path, where, settings, expected));
    }
    return entries;
}

} // namespace korva::assets
