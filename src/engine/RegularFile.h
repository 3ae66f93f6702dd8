#pragma once

// Opening a data file for reading only when it is a regular file: a FIFO or a device in a
// game folder would block or never end, and a folder reads as nothing.

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

namespace kelvane {

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

// The open file, or null with the reason in `why` ("No such file or directory",
// "Permission denied", "is a folder", "is not a regular file", …). Never waits on a FIFO.
FilePtr OpenRegularFile(const std::filesystem::path& path, std::string& why);

}  // namespace kelvane
