// libFuzzer entry for the naming-table reader. The reader takes a path, so each
// input is written to one scratch file in a private folder made on first use,
// and the record it yields is checked for what must hold whatever the bytes.
#include "fontfile/CTTFInfo.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <unistd.h>

namespace {

struct ScratchFile {
    std::string dir;
    std::string path;
    int fd = -1;
};

ScratchFile g_scratch;

void RemoveScratch() {
    if (g_scratch.fd >= 0)
        close(g_scratch.fd);
    if (!g_scratch.path.empty())
        unlink(g_scratch.path.c_str());
    if (!g_scratch.dir.empty())
        rmdir(g_scratch.dir.c_str());
}

// The scratch file, created once per process; the descriptor stays open so
// that each input costs a truncate and a write.
const ScratchFile& Scratch() {
    if (g_scratch.fd >= 0)
        return g_scratch;
    const char* tmp = std::getenv("TMPDIR");
    std::string dir =
        std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/qolt-fuzz-reader.XXXXXX";
    if (mkdtemp(dir.data()) == nullptr) {
        std::perror("qolt-fuzz-reader: mkdtemp");
        std::abort();
    }
    g_scratch.dir = dir;
    g_scratch.path = dir + "/input.ttf";
    g_scratch.fd = open(g_scratch.path.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (g_scratch.fd < 0) {
        std::perror("qolt-fuzz-reader: open");
        std::abort();
    }
    std::atexit(RemoveScratch);
    return g_scratch;
}

void WriteInput(const ScratchFile& s, const std::uint8_t* data, std::size_t size) {
    // Overwrite, then cut to length: cheaper than emptying the file each time.
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = pwrite(s.fd, data + done, size - done, static_cast<off_t>(done));
        if (n <= 0) {
            std::perror("qolt-fuzz-reader: pwrite");
            std::abort();
        }
        done += static_cast<std::size_t>(n);
    }
    if (ftruncate(s.fd, static_cast<off_t>(size)) != 0) {
        std::perror("qolt-fuzz-reader: ftruncate");
        std::abort();
    }
}

// A broken promise of the record is a finding like a crash.
void Require(bool ok, const char* what) {
    if (!ok) {
        std::fprintf(stderr, "qolt-fuzz-reader: record breaks its rule: %s\n", what);
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const ScratchFile& s = Scratch();
    WriteInput(s, data, size);

    const CTTFInfo info(s.path.c_str());
    Require(info.m_strPath == s.path, "the path is kept as given");
    Require(info.m_strFileTitle == "input.ttf", "the title is the text after the last slash");
    if (!info.m_bValid) {
        Require(info.m_aNames.empty(), "an invalid record holds no names");
        return 0;
    }
    Require(info.m_aNames.size() >= 8, "a valid record has slots 0 to 7");
    Require(info.m_aNames.size() <= 65536, "name IDs are 16-bit");

    // Every byte is looked at, so that the sanitizers see any string that is
    // not really ours; no stored text holds a zero byte.
    std::size_t held = 0;
    for (const CString& name : info.m_aNames) {
        Require(name.size() <= 3 * 65535 / 2, "a string grows at most 1.5x in UTF-8");
        Require(name.find('\0') == CString::npos, "text ends at its first zero");
        held += name.capacity() > 30 ? name.capacity() : 0;
    }
    // At most 4 MiB of string bytes are looked at, growing at most 1.5x.
    Require(held <= (std::size_t{6} << 20), "the strings keep no memory beyond their text");
    return 0;
}
