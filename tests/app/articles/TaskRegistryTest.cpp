#include "JovArticleTaskRegistry.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// What the registry asks of a task, and what it did to it.
class TFakeTask final : public TInterfacedObjectOf<IInterface> {
public:
    TFakeTask(int32_t articleId, uint8_t usage) : articleId(articleId), usage(usage) {}
    int32_t GetSerial() const { return serial; }
    void SetSerial(int32_t value) { serial = value; }

    int32_t articleId = 0;
    uint8_t usage = 0;
    int32_t serial = 0;
};

using TRegistry = TJovArticleTaskRegistry<TFakeTask>;

TRegistry MakeRegistry() {
    return TRegistry([](TFakeTask& t) { return t.articleId; },
                     [](TFakeTask& t) { return t.usage; });
}

IPtr<TFakeTask> Task(int32_t articleId, uint8_t usage) {
    return MakeInterfaced<TFakeTask>(articleId, usage);
}

TEST(ArticleTaskRegistry, FindsTheFirstEditedCopyAndCountsEveryUsageForTheIndex) {
    TRegistry registry = MakeRegistry();
    const auto browsed = Task(5, kJovTaskUsageBrowser);
    const auto first = Task(5, kJovTaskUsageEditor);
    const auto second = Task(5, kJovTaskUsageEditor);
    registry.Register(browsed);
    registry.Register(first);
    registry.Register(second);
    registry.Register(Task(6, kJovTaskUsageImport));

    EXPECT_EQ(browsed->serial, 1);
    EXPECT_EQ(second->serial, 3);
    EXPECT_EQ(registry.FindOpenArticle(5).get(), first.get());
    EXPECT_EQ(registry.IndexOfOpenArticle(5), 0);
    EXPECT_FALSE(registry.FindOpenArticle(6));  // not open for editing
    EXPECT_EQ(registry.IndexOfOpenArticle(6), 3);
    EXPECT_EQ(registry.IndexOfOpenArticle(7), -1);
}

TEST(ArticleTaskRegistry, CloseBySerialRunsTheClosingOnceAndKeepsSerialsGrowing) {
    TRegistry registry = MakeRegistry();
    const auto a = Task(1, 0), b = Task(2, 0), c = Task(3, 0);
    registry.Register(a);
    registry.Register(b);
    registry.Register(c);
    std::vector<int32_t> closed;
    const auto closing = [&](TFakeTask& t) { closed.push_back(t.articleId); };

    registry.Close(b->serial, closing);
    registry.Close(99, closing);  // no task answers it
    EXPECT_EQ(closed, std::vector<int32_t>{2});
    EXPECT_EQ(registry.Count(), 2);
    EXPECT_FALSE(registry.FindOpenArticle(2));

    const auto d = Task(4, 0);
    registry.Register(d);
    EXPECT_EQ(d->serial, 4);  // a closed task's number is not given again

    std::vector<int32_t> order;
    registry.ForEach([&](TFakeTask& t) { order.push_back(t.articleId); });
    EXPECT_EQ(order, (std::vector<int32_t>{1, 3, 4}));

    closed.clear();
    registry.CloseAll(closing);
    EXPECT_EQ(closed, (std::vector<int32_t>{4, 3, 1}));
    EXPECT_EQ(registry.Count(), 0);
}

}  // namespace
