// Small file helpers shared by the tests.
#pragma once

#include <sys/resource.h>

#include <filesystem>
#include <string>
#include <vector>

// The whole file as bytes; empty when it cannot be read.
std::string ReadText(const std::filesystem::path& path);
// Replaces the file with `text`.
void WriteText(const std::filesystem::path& path, const std::string& text);
// Every entry below a folder, recursively, as sorted paths relative to it.
std::vector<std::string> Listing(const std::filesystem::path& dir);

// Writes past `bytes` fail (with EFBIG, not the signal) while this lives: the
// way to make a write fail also for root, who may write anywhere.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit m_old{};
};
