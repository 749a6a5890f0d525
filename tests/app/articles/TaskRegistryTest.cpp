/*
 * Exercises the task registry with a small fake task in place of a real article task. The registry
 * learns a task's article through the function given to its constructor and writes a serial number
 * into the task on registering. Lookups go by article, closing goes by serial, and the usage given
 * at registration decides whether a task counts as open for editing.
 */
#include "JovArticleTaskRegistry.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// What the registry asks of a task, and what it did to it.
class TFakeTask final : public TInterfacedObjectOf<IInterface> {
public:
    explicit TFakeTask(int32_t articleId) : articleId(articleId) {}
    int32_t GetManagerKey() const { return serial; }
    void SetManagerKey(int32_t value) { serial = value; }

    int32_t articleId = 0;
    // Stays 0 until the registry hands out a number, which starts at 1.
    int32_t serial = 0;
};

using TRegistry = TJovArticleTaskRegistry<TFakeTask>;

TRegistry MakeRegistry() {
    return TRegistry([](TFakeTask& t) { return t.articleId; });
}

IPtr<TFakeTask> Task(int32_t articleId) {
    return MakeInterfaced<TFakeTask>(articleId);
}

TEST(ArticleTaskRegistry, FindsTheFirstEditedCopyAndCountsEveryUsageForTheIndex) {
    TRegistry registry = MakeRegistry();
    const auto browsed = Task(5);
    const auto first = Task(5);
    const auto second = Task(5);
    registry.Register(browsed, kJovTaskUsageBrowser);
    registry.Register(first, kJovTaskUsageEditor);
    registry.Register(second, kJovTaskUsageEditor);
    // No variable here keeps this task, so it lives on only through the registry.
    registry.Register(Task(6), kJovTaskUsageImport);

    EXPECT_EQ(browsed->serial, 1);
    EXPECT_EQ(second->serial, 3);
    // The browsed copy came first but is passed over, as is the second edited one. The index below
    // counts places among all registered tasks, so article 5 is found at 0, the browsed copy, and
    // the imported article 6 at 3.
    EXPECT_EQ(registry.FindOpenArticle(5).get(), first.get());
    EXPECT_EQ(registry.IndexOfOpenArticle(5), 0);
    EXPECT_FALSE(registry.FindOpenArticle(6));  // not open for editing
    EXPECT_EQ(registry.IndexOfOpenArticle(6), 3);
    EXPECT_EQ(registry.IndexOfOpenArticle(7), -1);
}

TEST(ArticleTaskRegistry, CloseBySerialRunsTheClosingOnceAndKeepsSerialsGrowing) {
    TRegistry registry = MakeRegistry();
    const auto a = Task(1), b = Task(2), c = Task(3);
    registry.Register(a, kJovTaskUsageEditor);
    registry.Register(b, kJovTaskUsageEditor);
    registry.Register(c, kJovTaskUsageEditor);
    std::vector<int32_t> closed;
    const auto closing = [&](TFakeTask& t) { closed.push_back(t.articleId); };

    registry.Close(b->serial, closing);
    // An unknown serial is ignored: the closing function does not run and the count stays.
    registry.Close(99, closing);  // no task answers it
    EXPECT_EQ(closed, std::vector<int32_t>{2});
    EXPECT_EQ(registry.Count(), 2);
    EXPECT_FALSE(registry.FindOpenArticle(2));

    const auto d = Task(4);
    registry.Register(d, kJovTaskUsageEditor);
    // Two tasks were left, so a number taken from the count would have been 3, which c still
    // holds.
    EXPECT_EQ(d->serial, 4);  // a closed task's number is not given again

    std::vector<int32_t> order;
    registry.ForEach([&](TFakeTask& t) { order.push_back(t.articleId); });
    EXPECT_EQ(order, (std::vector<int32_t>{1, 3, 4}));

    closed.clear();
    registry.CloseAll(closing);
    // CloseAll goes from the newest task to the oldest, while ForEach above goes in order of
    // registration.
    EXPECT_EQ(closed, (std::vector<int32_t>{4, 3, 1}));
    EXPECT_EQ(registry.Count(), 0);
}

}  // namespace
