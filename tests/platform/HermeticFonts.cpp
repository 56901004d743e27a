// Before any test runs, fontconfig is pointed at a configuration with no
// fonts, so that only the tests' own files exist.
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

namespace {

class HermeticFonts : public testing::Environment {
public:
    void SetUp() override {
        const auto conf = TestRoot() / "fonts.conf";
        std::ofstream(conf) << "<?xml version=\"1.0\"?>\n<fontconfig/>\n";
        setenv("FONTCONFIG_FILE", conf.c_str(), 1);
    }
};

const auto* const g_environment = testing::AddGlobalTestEnvironment(new HermeticFonts);

} // namespace
