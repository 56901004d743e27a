// The platform's one cache kind: least recently used first out, within an
// entry and a byte budget, looked up by key or by a view of it.
#include "platform/BudgetCache.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <tuple>
#include <vector>

namespace {

using platform::BudgetCache;

struct NameKey {
    std::string name;
    int size = 0;
    auto Fields() const { return std::tie(name, size); }
};

// Looks a NameKey up without copying the name.
struct NameView {
    std::string_view name;
    int size = 0;
    auto Fields() const { return std::tie(name, size); }
};

std::vector<int> Values(BudgetCache<NameKey, int>& cache, int from, int to) {
    std::vector<int> present;
    for (int i = from; i <= to; ++i)
        if (const int* v = cache.Find(NameView{"k", i}))
            present.push_back(*v);
    return present;
}

TEST(BudgetCache, LetsTheLeastRecentlyUsedGoFirst) {
    BudgetCache<NameKey, int> cache(3);
    for (int i = 1; i <= 3; ++i)
        cache.Put({"k", i}, i * 10);
    ASSERT_NE(cache.Find(NameView{"k", 1}), nullptr); // 1 is now the newest
    cache.Put({"k", 4}, 40);                          // 2 goes
    EXPECT_EQ(cache.Size(), 3u);
    EXPECT_EQ(cache.Find(NameView{"k", 2}), nullptr);
    EXPECT_EQ(Values(cache, 1, 4), (std::vector<int>{10, 30, 40}));
    // A key put again replaces its value and counts once.
    cache.Put({"k", 3}, 33);
    EXPECT_EQ(cache.Size(), 3u);
    EXPECT_EQ(*cache.Find(NameView{"k", 3}), 33);
    // Fields differ one at a time.
    EXPECT_EQ(cache.Find(NameView{"j", 3}), nullptr);
    EXPECT_EQ(cache.Find(NameView{"k", 5}), nullptr);
}

TEST(BudgetCache, KeepsWithinItsBytesAndHoldsAnOversizedEntryAlone) {
    BudgetCache<NameKey, int> cache(100, 100);
    cache.Put({"k", 1}, 1, 40);
    cache.Put({"k", 2}, 2, 40);
    cache.Put({"k", 3}, 3, 40); // 120 bytes: 1 goes
    EXPECT_EQ(cache.Bytes(), 80u);
    EXPECT_EQ(Values(cache, 1, 3), (std::vector<int>{2, 3}));
    // Larger than the whole budget: it stays, alone, so a value in use is
    // never dropped as it is put; the next put lets it go.
    EXPECT_EQ(cache.Put({"k", 4}, 4, 500), 4);
    EXPECT_EQ(cache.Size(), 1u);
    EXPECT_EQ(cache.Bytes(), 500u);
    cache.Put({"k", 5}, 5, 10);
    EXPECT_EQ(Values(cache, 1, 5), (std::vector<int>{5}));
    EXPECT_EQ(cache.Bytes(), 10u);
}

TEST(BudgetCache, FindsAndErasesByMatch) {
    BudgetCache<NameKey, int> cache(8);
    for (int i = 1; i <= 6; ++i)
        cache.Put({i % 2 == 0 ? "even" : "odd", i}, i);
    const int* found = cache.FindIf([](const NameKey&, int v) { return v > 4; });
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(*found, 6); // the most recently used match
    cache.Put({"odd", 7}, 7);
    cache.Put({"odd", 8}, 8);
    cache.Put({"odd", 9}, 9); // 1 goes: 6 was used after it
    EXPECT_EQ(cache.Find(NameView{"odd", 1}), nullptr);
    ASSERT_NE(cache.Find(NameView{"even", 2}), nullptr);
    cache.EraseIf([](const NameKey& k, int) { return k.name == "even"; });
    EXPECT_EQ(cache.Size(), 5u);
    EXPECT_EQ(cache.Find(NameView{"even", 6}), nullptr);
    cache.Erase(NameView{"odd", 9});
    EXPECT_EQ(cache.Find(NameView{"odd", 9}), nullptr);
    EXPECT_EQ(*cache.Find(NameView{"odd", 7}), 7);
}

} // namespace
