// Work split over child processes comes back whole and in order, says when a
// part's producer said no, and fails, without hanging, when a child dies.
#include "platform/OrderedOutput.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

namespace {

using platform::OrderedResult;
using platform::ProduceInOrder;

struct Produced {
    OrderedResult result;
    std::string out;
};

Produced Produce(std::size_t parts, unsigned processes,
                 const std::function<bool(std::size_t, std::string&)>& produce) {
    const std::string path = (TestRoot() / "ordered.out").string();
    std::FILE* out = std::fopen(path.c_str(), "w");
    const OrderedResult result = ProduceInOrder(parts, processes, produce, out);
    std::fclose(out);
    std::ostringstream text;
    text << std::ifstream(path).rdbuf();
    return {result, text.str()};
}

// Parts of unequal length, so that a part out of place shows.
bool Part(std::size_t part, std::string& text) {
    text = std::to_string(part) + std::string(part % 7 * 300, '.') + "\n";
    return part != 77;
}

TEST(OrderedOutputTest, PartsComeInOrderWhateverTheProcesses) {
    std::string expected;
    for (std::size_t part = 0; part < 500; ++part) {
        std::string text;
        Part(part, text);
        expected += text;
    }
    for (unsigned processes : {1u, 2u, 7u, 32u}) {
        const Produced run = Produce(500, processes, Part);
        EXPECT_EQ(run.result, OrderedResult::kSomeFalse) << processes;
        EXPECT_EQ(run.out, expected) << processes;
    }
    const Produced fine = Produce(50, 4, [](std::size_t part, std::string& text) {
        text = std::to_string(part) + "\n";
        return true;
    });
    EXPECT_EQ(fine.result, OrderedResult::kAllTrue);
    EXPECT_EQ(Produce(0, 4, Part).out, "");
}

// The others may wait for the lost part to be written: the run must notice
// the death rather than wait with them.
TEST(OrderedOutputTest, AChildThatDiesFailsTheRun) {
    const Produced run = Produce(2000, 4, [](std::size_t part, std::string& text) {
        if (part == 150)
            _exit(9);
        text = std::to_string(part) + "\n";
        return true;
    });
    EXPECT_EQ(run.result, OrderedResult::kFailed);
    // What was written is the parts from the first on, in order, and stops
    // short of the lost one.
    std::string before;
    for (std::size_t part = 0; part < 150; ++part)
        before += std::to_string(part) + "\n";
    EXPECT_EQ(before.substr(0, run.out.size()), run.out);
}

} // namespace
