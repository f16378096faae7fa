#include "platform/core/ShortList.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace th {
namespace {

// From the one entry kept in place to a block and on through its growths (with or without room
// reserved first), erasing keeps the rest in order, as the same erase on a vector does.
TEST(ShortList, EntriesSurviveGrowthAndErasingKeepsTheRestInOrder) {
    struct Case {
        std::size_t size, reserved, first, last;
    };
    const Case cases[] = {{1, 0, 0, 1}, {1, 0, 0, 0}, {2, 0, 0, 1}, {2, 0, 1, 2}, {3, 0, 1, 2},
                          {5, 0, 0, 5}, {5, 3, 2, 4}, {9, 9, 0, 3}, {4, 1, 3, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.size << " reserved " << c.reserved << " [" << c.first << ", " << c.last << ")");
        ShortList<int> list;
        list.reserve(c.reserved);
        std::vector<int> expected;
        for (std::size_t i = 0; i < c.size; ++i) {
            list.push_back(static_cast<int>(i) + 10);
            expected.push_back(static_cast<int>(i) + 10);
        }
        EXPECT_EQ(std::vector<int>(list.begin(), list.end()), expected);
        list.erase(list.begin() + c.first, list.begin() + c.last);
        expected.erase(expected.begin() + static_cast<std::ptrdiff_t>(c.first),
                       expected.begin() + static_cast<std::ptrdiff_t>(c.last));
        EXPECT_EQ(std::vector<int>(list.begin(), list.end()), expected);
        list.push_back(99);
        expected.push_back(99);
        const std::span<const int> view = list.View();
        EXPECT_EQ(std::vector<int>(view.begin(), view.end()), expected);
    }
}

// An owning list lets go of an entry when it is erased, and of the rest when it goes.
TEST(ShortList, OwnedEntriesAreReleasedWhenErasedAndWhenTheListGoes) {
    for (std::size_t size : {1u, 2u, 6u}) {
        SCOPED_TRACE(size);
        auto owned = std::make_shared<int>(0);
        {
            ShortList<std::shared_ptr<int>> list;
            for (std::size_t i = 0; i < size; ++i) {
                list.push_back(owned);
            }
            list.erase(list.begin(), list.begin() + 1);
            EXPECT_EQ(owned.use_count(), static_cast<long>(size));
        }
        EXPECT_EQ(owned.use_count(), 1);
    }
}

}  // namespace
}  // namespace th
