// korva-preview's command line: its own options, the simulator's passed through, and what it
// refuses before a run starts.
#include "board/preview/preview_options.h"

#include <gtest/gtest.h>
#include <string>
#include <string_view>
#include <vector>

namespace korva::preview {
namespace {

// The argument vector ends with this call, but its views point at string literals, which last for
// the whole program.
Result<PreviewOptions, std::string> parse(std::vector<std::string_view> arguments) {
    return parse_preview_options(arguments);
}

// The file stands between options and is still found. The repeated --with adds to a list in the
// order given, where a single value would have lost "../shared".
TEST(PreviewOptionsTest, TheFileAndThePreviewsOwnOptions) {
    const auto parsed =
        parse({"--with", "../shared", "ui/main.kui", "--component", "Main", "--with", "extra.kui",
               "--cache", "here", "--follow", "--frame-after-build", "frame.png"});
    ASSERT_TRUE(parsed.is_ok()) << parsed.error();
    const PreviewOptions& options = parsed.value();
    EXPECT_EQ(options.file, "ui/main.kui");
    EXPECT_EQ(options.with, (std::vector<std::filesystem::path>{"../shared", "extra.kui"}));
    EXPECT_EQ(options.component, "Main");
    EXPECT_EQ(options.cache, "here");
    EXPECT_TRUE(options.follow);
    EXPECT_EQ(options.frame_after_build, "frame.png");
}

// The preview must know which simulator options take a value. Otherwise "tour.txt" or "5" would be
// taken for the description, which here comes after them.
TEST(PreviewOptionsTest, TheSimulatorsOptionsKeepTheirValues) {
    const auto parsed = parse({"--headless", "--script", "tour.txt", "--pass-ms", "5", "main.kui",
                               "--zoom", "3", "--stats"});
    ASSERT_TRUE(parsed.is_ok()) << parsed.error();
    const sim::SimOptions& simulator = parsed.value().simulator;
    EXPECT_EQ(parsed.value().file, "main.kui");
    EXPECT_EQ(simulator.mode, sim::SimOptions::Mode::Headless);
    EXPECT_EQ(simulator.script, "tour.txt");
    EXPECT_EQ(simulator.pass_ms, 5U);
    EXPECT_EQ(simulator.zoom, 3U);
    EXPECT_TRUE(simulator.stats);
}

// Both files are called main.kui, so the default cache has to depend on the folder too. It must
// also be the same for the same file on the next run, or earlier builds would not be found again.
// The file's stem starts the folder name to keep it readable.
TEST(PreviewOptionsTest, WithoutACacheEachFileHasOneOfItsOwn) {
    const auto first = parse({"a/main.kui"});
    const auto second = parse({"b/main.kui"});
    ASSERT_TRUE(first.is_ok() && second.is_ok());
    EXPECT_NE(first.value().cache, second.value().cache);
    EXPECT_EQ(first.value().cache, parse({"a/main.kui"}).value().cache);
    EXPECT_TRUE(first.value().cache.filename().string().starts_with("main-"));
}

// Help lifts the rule that a description must be named, which the first refusal below checks.
TEST(PreviewOptionsTest, HelpNeedsNoFile) {
    const auto parsed = parse({"--help"});
    ASSERT_TRUE(parsed.is_ok());
    EXPECT_TRUE(parsed.value().help);
}

// The expected text is a part of the message, not the whole of it.
struct Refusal {
    std::vector<std::string_view> arguments;
    std::string_view says;
};

class PreviewOptionsRefusalTest : public ::testing::TestWithParam<Refusal> {};

TEST_P(PreviewOptionsRefusalTest, IsOneLineNamingWhatIsWrong) {
    const auto parsed = parse(GetParam().arguments);
    ASSERT_TRUE(parsed.is_err());
    EXPECT_NE(parsed.error().find(GetParam().says), std::string::npos) << parsed.error();
    // A message with a line break would fail here, even with the right words in it.
    EXPECT_EQ(parsed.error().find('\n'), std::string::npos);
}

// In turn: no description, four options whose value is missing or has the wrong extension,
// following together with the interactive mode, a simulator option without its value, and an
// option neither side knows.
INSTANTIATE_TEST_SUITE_P(
    Refusals, PreviewOptionsRefusalTest,
    ::testing::Values(
        Refusal{{"--headless"}, "name the description to preview"},
        Refusal{{"main.kui", "--with"}, "--with needs"},
        Refusal{{"main.kui", "--component"}, "--component needs"},
        Refusal{{"main.kui", "--cache"}, "--cache needs"},
        Refusal{{"main.kui", "--frame-after-build", "frame.bmp"}, "a file name ending in .png"},
        Refusal{{"main.kui", "--follow", "--interactive"}, "--follow is for headless"},
        Refusal{{"main.kui", "--zoom"}, "--zoom"},
        Refusal{{"main.kui", "--bogus"}, "unknown option --bogus"}));

} // namespace
} // namespace korva::preview
