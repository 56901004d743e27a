/*
 * Reads, writes and lists files for tests without reporting errors, and caps the file size of the
 * whole process for as long as a FileSizeLimit object lives.
 */
#include "TestFiles.h"

#include <algorithm>
#include <csignal>
#include <fstream>
#include <iterator>

namespace fs = std::filesystem;

std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteText(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

std::vector<std::string> Listing(const fs::path& dir) {
    std::vector<std::string> names;
    std::error_code ec;
    // A folder that cannot be opened gives an empty list; an error on the way ends the walk.
    for (auto it = fs::recursive_directory_iterator(dir, ec); !ec && it != fs::end(it);
         it.increment(ec))
        names.push_back(it->path().lexically_relative(dir).string());
    std::sort(names.begin(), names.end());
    return names;
}

FileSizeLimit::FileSizeLimit(rlim_t bytes) {
    std::signal(SIGXFSZ, SIG_IGN);
    getrlimit(RLIMIT_FSIZE, &m_old);
    rlimit tiny = m_old;
    // Only the soft limit is lowered, so the destructor may raise it again without privileges.
    tiny.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &tiny);
}

FileSizeLimit::~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &m_old);
    std::signal(SIGXFSZ, SIG_DFL);
}
