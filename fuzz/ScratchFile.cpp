/*
 * Keeps one process-wide scratch file open and overwrites it in place for each input. Scratch has
 * to run before WriteBeside, which builds its path from the folder recorded there. Failed system
 * calls and broken promises both end in abort, which a fuzzer reports as a crash.
 */
#include "ScratchFile.h"

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <unistd.h>

namespace fuzz {
namespace {

ScratchFile g_scratch;

void RemoveScratch() {
    if (g_scratch.fd >= 0)
        close(g_scratch.fd);
    // The error_code overload does not throw on a failed removal; an exception leaving an exit
    // handler would terminate the process.
    std::error_code ec;
    if (!g_scratch.dir.empty())
        std::filesystem::remove_all(g_scratch.dir, ec);
}

[[noreturn]] void Fail(const char* what) {
    std::perror(what);
    std::abort();
}

} // namespace

const ScratchFile& Scratch(const char* name) {
    // Created once per process; the descriptor stays open so that each input
    // costs a write and a truncate.
    if (g_scratch.fd >= 0)
        return g_scratch;
    const char* tmp = std::getenv("TMPDIR");
    std::string dir =
        std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/qolt-fuzz.XXXXXX";
    // mkdtemp replaces the X's inside dir itself, so the paths below use the real folder name.
    if (mkdtemp(dir.data()) == nullptr)
        Fail("qolt-fuzz: mkdtemp");
    g_scratch.dir = dir;
    g_scratch.path = dir + "/" + name;
    g_scratch.fd = open(g_scratch.path.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (g_scratch.fd < 0)
        Fail("qolt-fuzz: open");
    std::atexit(RemoveScratch);
    return g_scratch;
}

void WriteInput(const ScratchFile& s, const std::uint8_t* data, std::size_t size) {
    // Overwrite, then cut to length: cheaper than emptying the file each time.
    std::size_t done = 0;
    // pwrite may take fewer bytes than asked, so the rest follows at offset done.
    while (done < size) {
        const ssize_t n = pwrite(s.fd, data + done, size - done, static_cast<off_t>(done));
        if (n <= 0)
            Fail("qolt-fuzz: pwrite");
        done += static_cast<std::size_t>(n);
    }
    // After 100 bytes, a 10-byte input leaves 90 old ones until this cut.
    if (ftruncate(s.fd, static_cast<off_t>(size)) != 0)
        Fail("qolt-fuzz: ftruncate");
}

std::string WriteBeside(const char* name, const std::string& text) {
    const std::string path = g_scratch.dir + "/" + name;
    std::ofstream out(path, std::ios::binary);
    out << text;
    if (!out)
        Fail("qolt-fuzz: write");
    return path;
}

void Require(bool ok, const char* what) {
    if (!ok) {
        std::fprintf(stderr, "qolt-fuzz: record breaks its rule: %s\n", what);
        // abort skips exit handlers, so the scratch folder stays with the failing input.
        std::abort();
    }
}

} // namespace fuzz
