// What one preview compiles together and follows, and when it rebuilds.
#include "board/preview/description_set.h"
#include "board/preview/exported_component.h"

#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>

namespace korva::preview {
namespace {

// Gives each test an empty folder with two subfolders. The process id keeps parallel runs apart,
// and the removal up front clears what an earlier process with the same id may have left.
class DescriptionSetTest : public ::testing::Test {
protected:
    DescriptionSetTest()
        : folder_(std::filesystem::path(::testing::TempDir()) /
                  ("korva-description-set-" + std::to_string(::getpid()))) {
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_ / "ui");
        std::filesystem::create_directories(folder_ / "shared");
    }
    ~DescriptionSetTest() override { std::filesystem::remove_all(folder_); }

    // The stream is a temporary, so the text is flushed and closed before the path is resolved.
    // The canonical form is returned because the set lists its files that way, and the temporary
    // folder may be reached through a symbolic link.
    std::filesystem::path write(const std::string& name, const std::string& text) const {
        std::ofstream(folder_ / name, std::ios::trunc) << text;
        return std::filesystem::weakly_canonical(folder_ / name);
    }

    std::filesystem::path folder_;
};

TEST_F(DescriptionSetTest, TheFileComesFirstThenItsFolderAndTheOthersByName) {
    const auto page = write("ui/page.kui", "");
    const auto button = write("ui/button.kui", "");
    const auto card = write("ui/card.kui", "");
    write("ui/notes.txt", "");
    const auto frame = write("shared/frame.kui", "");
    const auto extra = write("extra.kui", "");
    // Expected order: the page itself, then button and card from its folder, then the extra
    // arguments as given. The text file is passed over for its extension.
    const DescriptionSet set(folder_ / "ui/page.kui", {folder_ / "shared", folder_ / "extra.kui"});
    EXPECT_EQ(set.look().files,
              (std::vector<std::filesystem::path>{page, button, card, frame, extra}));
}

TEST_F(DescriptionSetTest, AFileNamedTwiceIsCompiledOnce) {
    const auto page = write("ui/page.kui", "");
    // The page is reached three ways here: as the main file, through its folder and by name.
    const DescriptionSet set(folder_ / "ui/page.kui", {folder_ / "ui", folder_ / "ui/page.kui"});
    EXPECT_EQ(set.look().files, (std::vector<std::filesystem::path>{page}));
}

TEST_F(DescriptionSetTest, TheStampChangesWithASaveAnAddedAndARemovedFile) {
    write("ui/page.kui", "export component Page {}");
    const DescriptionSet set(folder_ / "ui/page.kui", {});
    // The set is constant and looks at the disk anew on each call, so two looks with no change
    // between them must be equal.
    const DescriptionStamp before = set.look();
    EXPECT_EQ(set.look(), before);

    // Saved with another length within one tick of the file system's clock: still a change.
    const auto written = std::filesystem::last_write_time(folder_ / "ui/page.kui");
    // One space more, 25 characters for 24. With the old write time put back, the length is what
    // gives the save away.
    write("ui/page.kui", "export component Page { }");
    std::filesystem::last_write_time(folder_ / "ui/page.kui", written);
    const DescriptionStamp saved = set.look();
    EXPECT_NE(saved, before);

    write("ui/card.kui", "");
    const DescriptionStamp added = set.look();
    EXPECT_NE(added, saved);
    std::filesystem::remove(folder_ / "ui/card.kui");
    // Back to the earlier stamp: it depends on the files present now, not on what happened in
    // between.
    EXPECT_EQ(set.look(), saved);
}

// An empty name stands for a text that exports no component.
struct Exported {
    const char* text;
    const char* name;
};

class ExportedComponentTest : public ::testing::TestWithParam<Exported> {};

TEST_P(ExportedComponentTest, IsTheLastExportOutsideComments) {
    EXPECT_EQ(last_exported_component(GetParam().text), GetParam().name);
}

// The cases cover the last of several exports, tabs and repeated spaces between the words, exports
// inside line and block comments, a component without export, empty text, and a name with an
// underscore and a digit.
INSTANTIATE_TEST_SUITE_P(
    Texts, ExportedComponentTest,
    ::testing::Values(Exported{"export component Gallery { }", "Gallery"},
                      Exported{"export component A { }\ncomponent B { }\nexport  component\tC { }",
                               "C"},
                      Exported{"export component A { }\n// export component B { }", "A"},
                      Exported{"export component A { }\n/* export component B\n { } */", "A"},
                      Exported{"component Inner { }", ""}, Exported{"", ""},
                      Exported{"export component Host_2 { }", "Host_2"}));

} // namespace
} // namespace korva::preview
