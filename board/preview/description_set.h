// DescriptionSet: the description files one preview compiles together and follows: the
// previewed file, every other .kui file in its folder (the components it uses), and the files
// and folders given with --with. The folders are listed again at every look, so a description
// added beside the file joins the program.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace korva::preview {

// When each file was last written and its size, in the order of the files: two stamps differ
// when some file was written, added or removed. The size catches a save seen half-way, whose
// end the file system may stamp with the same time as its start.
struct DescriptionStamp {
    std::vector<std::filesystem::path> files;
    std::vector<std::filesystem::file_time_type> written;
    std::vector<std::uintmax_t> sizes;

    bool operator==(const DescriptionStamp&) const = default;
    // The newest write among the files, on the system clock: when the last save happened.
    std::chrono::system_clock::time_point newest() const;
};

class DescriptionSet {
public:
    // `previewed` is the file whose exported component is shown; `with` lists further files
    // or folders of descriptions.
    DescriptionSet(std::filesystem::path previewed, std::vector<std::filesystem::path> with);

    const std::filesystem::path& previewed() const { return previewed_; }
    // Every file of the program as it stands now, the previewed one first, then by name.
    DescriptionStamp look() const;

private:
    std::filesystem::path previewed_;
    std::vector<std::filesystem::path> places_; // its folder, then the --with paths
};

// The file's text, or empty when it cannot be read.
std::string read_text(const std::filesystem::path& path);

} // namespace korva::preview
