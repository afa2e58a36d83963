/*
 * Walks a GlyphClusterIterator over hand-made glyphs and checks how it groups them into clusters
 * by their byte offset in the text. No font is involved, so advances and offsets are chosen
 * freely.
 */
#include "core/text/glyph_cluster.h"

#include <gtest/gtest.h>
#include <limits>
#include <vector>

namespace korva {
namespace {

std::vector<GlyphCluster> clusters_of(std::string_view text, std::span<const Glyph> glyphs) {
    std::vector<GlyphCluster> clusters;
    GlyphClusterIterator iterator(text, glyphs);
    while (const std::optional<GlyphCluster> next = iterator.next()) {
        clusters.push_back(*next);
    }
    return clusters;
}

TEST(GlyphClusterTest, GlyphsOfOneCharacterFormOneCluster) {
    // "e" with a combining acute drawn as two glyphs of the first character, then a no-break
    // space, then a line feed.
    const std::string_view text = "e\u00A0\n";
    // The second value is the advance and the last the byte offset. The no-break space takes two
    // bytes, so the line feed starts at 3.
    const Glyph glyphs[] = {{1, 5, 0, 0, 0}, {2, 3, 0, 0, 0}, {3, 4, 0, 0, 1}, {0, 12, 0, 0, 3}};
    // Each cluster lists bytes, glyphs, width, whitespace and line break; the first is 5 + 3 = 8
    // wide.
    const std::vector<GlyphCluster> expected = {
        {{0, 1}, {0, 2}, 8, false, false},
        {{1, 3}, {2, 3}, 4, true, false},
        {{3, 4}, {3, 4}, 12, true, true},
    };
    EXPECT_EQ(clusters_of(text, glyphs), expected);
}

TEST(GlyphClusterTest, ClusterWidthsSaturate) {
    constexpr std::int16_t max = std::numeric_limits<std::int16_t>::max();
    const Glyph glyphs[] = {{1, max, 0, 0, 0}, {2, 10, 0, 0, 0}};
    const std::vector<GlyphCluster> clusters = clusters_of("a", glyphs);
    ASSERT_EQ(clusters.size(), 1u);
    // 32767 + 10 must stay at 32767 instead of wrapping to a negative width.
    EXPECT_EQ(clusters[0].width, max);
}

TEST(GlyphClusterTest, StartsAtTheGivenGlyph) {
    const Glyph glyphs[] = {{1, 5, 0, 0, 0}, {2, 6, 0, 0, 1}};
    GlyphClusterIterator iterator("ab", glyphs, 1);
    const std::optional<GlyphCluster> cluster = iterator.next();
    ASSERT_TRUE(cluster);
    // The range starts at the offset of glyph 1 and, with no glyph after it, ends with the text.
    EXPECT_EQ(cluster->byte_range, (TextRange{1, 2}));
    EXPECT_FALSE(iterator.next());
}

} // namespace
} // namespace korva
