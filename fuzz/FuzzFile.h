#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

// A file in a directory of this process's own that each input is written to, for readers that take
// a path.
class FuzzFile {
public:
    explicit FuzzFile(const std::string& name)
        : directory_(std::filesystem::temp_directory_path() /
                     ("knockabout-fuzz-" + std::to_string(::getpid()))),
          path_(directory_ / name) {
        std::filesystem::create_directories(path_.parent_path());
    }
    ~FuzzFile() {
        std::error_code error;
        std::filesystem::remove_all(directory_, error);
    }

    const std::filesystem::path& write(const std::uint8_t* data, std::size_t size) {
        std::ofstream(path_, std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
        return path_;
    }
    const std::filesystem::path& directory() const { return directory_; }

private:
    std::filesystem::path directory_;
    std::filesystem::path path_;
};
