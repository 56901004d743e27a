// main() of every test program: before anything else runs, HOME and the XDG
// folders point into a fresh temporary directory, so no test can reach the
// real profile or fonts folder of the person running it.
#include "PrivateHome.h"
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
    g_root = MakePrivateHome("qolt-test");
    if (g_root.empty())
        return 2;
    testing::InitGoogleTest(&argc, argv);
    int rc = RUN_ALL_TESTS();
    if (std::getenv("QOLT_KEEP_TEST_ROOT") == nullptr) {
        std::error_code ec;
        std::filesystem::remove_all(g_root, ec);
    }
    return rc;
}
