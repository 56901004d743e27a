// main() of every test program: before anything else runs, HOME and the XDG
// folders point into a fresh temporary directory, so no test can reach the
// real profile or fonts folder of the person running it.
#include "TestEnvironment.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {
std::filesystem::path g_root;
}

const std::filesystem::path& TestRoot() {
    return g_root;
}

int main(int argc, char** argv) {
    char pattern[] = "/tmp/qolt-test-XXXXXX";
    const char* root = mkdtemp(pattern);
    if (root == nullptr)
        return 2;
    g_root = root;
    const std::pair<const char*, const char*> dirs[] = {
        {"HOME", "home"},
        {"XDG_CONFIG_HOME", "home/.config"},
        {"XDG_DATA_HOME", "home/.local/share"},
        {"XDG_CACHE_HOME", "home/.cache"},
        {"XDG_RUNTIME_DIR", "runtime"},
    };
    for (const auto& [var, sub] : dirs) {
        std::filesystem::create_directories(g_root / sub);
        setenv(var, (g_root / sub).c_str(), 1);
    }
    std::filesystem::permissions(g_root / "runtime", std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::replace);
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    testing::InitGoogleTest(&argc, argv);
    int rc = RUN_ALL_TESTS();
    if (std::getenv("QOLT_KEEP_TEST_ROOT") == nullptr) {
        std::error_code ec;
        std::filesystem::remove_all(g_root, ec);
    }
    return rc;
}
