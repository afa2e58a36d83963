/*
 * Finds the files that make up the program and records their state. look() lists the folders
 * afresh, drops repeated paths and stores each file's write time and size in a DescriptionStamp;
 * comparing two stamps tells whether anything changed. Paths are made canonical before they are
 * compared, so a file reached in two ways counts once.
 */
#include "board/preview/description_set.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <system_error>

namespace korva::preview {
namespace {

bool is_description(const std::filesystem::path& path) {
    return path.extension() == ".kui";
}

// Takes the folder's direct entries only, not those of its subfolders. A folder that cannot be
// opened adds nothing.
void add_folder(const std::filesystem::path& folder, std::vector<std::filesystem::path>& files) {
    std::error_code error;
    std::vector<std::filesystem::path> found;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        if (entry.is_regular_file(error) && is_description(entry.path())) {
            found.push_back(std::filesystem::weakly_canonical(entry.path(), error));
        }
    }
    // Directory order is unspecified; without sorting, two looks at the same files could give
    // stamps that differ.
    std::sort(found.begin(), found.end());
    files.insert(files.end(), found.begin(), found.end());
}

} // namespace

std::chrono::system_clock::time_point DescriptionStamp::newest() const {
    // From stat itself: the file clock's own epoch is the library's choice.
    std::chrono::system_clock::time_point newest{};
    for (const std::filesystem::path& file : files) {
        struct stat status {};
        // A file that cannot be queried is passed over; if that holds for all of them, the result
        // is the clock's epoch.
        if (::stat(file.c_str(), &status) == 0) {
            const auto written_at = std::chrono::system_clock::time_point(
                std::chrono::duration_cast<std::chrono::system_clock::duration>(
                    std::chrono::seconds(status.st_mtim.tv_sec) +
                    std::chrono::nanoseconds(status.st_mtim.tv_nsec)));
            newest = std::max(newest, written_at);
        }
    }
    return newest;
}

DescriptionSet::DescriptionSet(std::filesystem::path previewed,
                               std::vector<std::filesystem::path> with)
    : previewed_(std::filesystem::weakly_canonical(previewed)) {
    places_.push_back(previewed_.parent_path());
    for (std::filesystem::path& path : with) {
        places_.push_back(std::filesystem::weakly_canonical(path));
    }
}

DescriptionStamp DescriptionSet::look() const {
    std::vector<std::filesystem::path> files{previewed_};
    for (const std::filesystem::path& place : places_) {
        std::error_code error;
        if (std::filesystem::is_directory(place, error)) {
            add_folder(place, files);
        } else {
            // Whatever is not a folder is taken as a file, even a path that does not exist yet.
            files.push_back(place);
        }
    }
    // Each file once, where it first appears: the previewed one stays first.
    std::vector<std::filesystem::path> unique;
    for (std::filesystem::path& file : files) {
        if (std::find(unique.begin(), unique.end(), file) == unique.end()) {
            unique.push_back(std::move(file));
        }
    }
    DescriptionStamp stamp;
    for (std::filesystem::path& file : unique) {
        std::error_code error;
        const std::filesystem::file_time_type written =
            std::filesystem::last_write_time(file, error);
        // A missing file stays in the stamp with a default time and size 0, so both its
        // disappearance and its return make the stamp differ.
        stamp.written.push_back(error ? std::filesystem::file_time_type{} : written);
        const std::uintmax_t size = std::filesystem::file_size(file, error);
        stamp.sizes.push_back(error ? 0 : size);
        // Moved last, since the queries above still need the path.
        stamp.files.push_back(std::move(file));
    }
    return stamp;
}

// Binary mode keeps line ends as they are on disk, so texts compare byte for byte.
std::string read_text(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace korva::preview
