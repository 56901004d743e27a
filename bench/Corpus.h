// The benchmarks' corpus: the plain TrueType files (sfnt version 0x00010000)
// named, or found under the folders named, once each.
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <set>
#include <string>
#include <system_error>
#include <vector>

namespace bench {

inline bool IsPlainTrueType(const std::filesystem::path& path) {
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return false;
    unsigned char magic[4] = {};
    const bool ok = pread(fd, magic, sizeof magic, 0) == 4 && magic[0] == 0 && magic[1] == 1 &&
                    magic[2] == 0 && magic[3] == 0;
    close(fd);
    return ok;
}

// Each file once by its real path (the font folders hold symbolic links to
// the same files), sorted.
inline std::vector<std::string> GatherCorpus(const std::vector<std::string>& roots) {
    std::set<std::string> seen;
    const auto take = [&](const std::filesystem::path& path) {
        std::error_code ec;
        const auto real = std::filesystem::canonical(path, ec);
        if (!ec && IsPlainTrueType(real))
            seen.insert(real.string());
    };
    for (const std::string& root : roots) {
        std::error_code ec;
        if (std::filesystem::is_regular_file(root, ec)) {
            take(root);
            continue;
        }
        std::filesystem::recursive_directory_iterator it(root, ec), end;
        for (; !ec && it != end; it.increment(ec)) {
            std::error_code ec2;
            if (it->is_regular_file(ec2))
                take(it->path());
        }
    }
    return {seen.begin(), seen.end()};
}

} // namespace bench
