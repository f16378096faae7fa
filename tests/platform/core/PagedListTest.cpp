#include "platform/core/PagedList.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace th {
namespace {

constexpr std::size_t kPage = PagedList<int>::kPageSize;

PagedList<int> Counting(std::size_t count) {
    PagedList<int> list;
    for (std::size_t i = 0; i < count; ++i) {
        list.push_back(static_cast<int>(i));
    }
    return list;
}

std::vector<int> Contents(const PagedList<int>& list) {
    return {list.begin(), list.end()};
}

// Erasing from a stretch of the list, within a page and across pages, keeps what is left in
// order (the elements after the stretch too), as the same erase on a vector does.
TEST(PagedList, ErasingFromAStretchKeepsTheRestInOrder) {
    struct Case {
        std::size_t size, first, last;
    };
    const Case cases[] = {{10, 0, 10},
                          {10, 3, 7},
                          {3 * kPage, 0, 3 * kPage},
                          {3 * kPage, kPage - 5, 2 * kPage + 5},
                          {2 * kPage + 1, kPage, kPage + 1},
                          {kPage, 4, 4}};
    auto everyThird = [](int v) { return v % 3 == 0; };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.size << " [" << c.first << ", " << c.last << ")");
        PagedList<int> list = Counting(c.size);
        std::vector<int> expected = Contents(list);
        const auto first = expected.begin() + static_cast<std::ptrdiff_t>(c.first);
        const auto last = expected.begin() + static_cast<std::ptrdiff_t>(c.last);
        const auto kept = std::remove_if(first, last, everyThird);
        const auto erased = static_cast<std::size_t>(last - kept);
        expected.erase(kept, last);

        EXPECT_EQ(list.EraseIf(c.first, c.last, everyThird), erased);
        EXPECT_EQ(Contents(list), expected);
        EXPECT_EQ(list.size(), expected.size());
        list.push_back(-1);  // the list goes on growing from its new end
        EXPECT_EQ(list.back(), -1);
        EXPECT_EQ(list.size(), expected.size() + 1);
    }
}

TEST(PagedList, GrowingLeavesElementsWhereTheyAre) {
    PagedList<int> list = Counting(1);
    const int* first = &list[0];
    const int* lastOfPage = nullptr;
    for (std::size_t i = 1; i < 4 * kPage; ++i) {
        list.push_back(static_cast<int>(i));
        if (i == kPage - 1) {
            lastOfPage = &list[i];
        }
    }
    EXPECT_EQ(&list[0], first);
    EXPECT_EQ(&list[kPage - 1], lastOfPage);
    EXPECT_EQ(list[4 * kPage - 1], static_cast<int>(4 * kPage - 1));
}

// An owning list lets go of what it owned as soon as the element leaves, by pop or by erase.
TEST(PagedList, ElementsThatLeaveReleaseWhatTheyOwn) {
    auto alive = std::make_shared<int>(0);
    PagedList<std::shared_ptr<int>> list;
    for (std::size_t i = 0; i < kPage + 2; ++i) {
        list.push_back(alive);
    }
    list.pop_back();
    EXPECT_EQ(alive.use_count(), static_cast<long>(kPage + 2));
    std::size_t seen = 0;
    list.EraseIf([&](const std::shared_ptr<int>&) { return seen++ % 2 == 0; });
    EXPECT_EQ(list.size(), (kPage + 1) / 2);
    EXPECT_EQ(alive.use_count(), static_cast<long>(list.size() + 1));
}

}  // namespace
}  // namespace th
