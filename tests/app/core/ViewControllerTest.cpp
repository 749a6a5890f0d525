#include "JovViewController.h"
#include "TestWidgetApp.h"

#include <gtest/gtest.h>
#include <QWidget>

namespace {

class TCountedController : public TJovCustomViewController {
public:
    explicit TCountedController(int& freed) : freed_(freed) {}
    ~TCountedController() override { ++freed_; }

private:
    int& freed_;
};

TEST(JovCustomViewController, EventsFireOnlyWhenSet) {
    TJovCustomViewController controller;
    EXPECT_NE(controller.NavigationDisplay(), nullptr);
    EXPECT_NE(controller.DataDisplay(), nullptr);
    controller.DoFocusChanged();
    controller.DoNotify(1, 2);
    controller.DoMessage(3, 4);

    std::vector<int> seen;
    controller.SetOnFocusChanged([&](int32_t id) { seen.push_back(id); });
    controller.SetOnNotify([&](int32_t a, int32_t b) { seen.insert(seen.end(), {a, b}); });
    controller.SetOnMessage([&](int32_t m, int32_t p) { seen.insert(seen.end(), {m, p}); });
    controller.DoFocusChanged();
    controller.DoNotify(1, 2);
    controller.DoMessage(3, 4);
    EXPECT_EQ(seen, (std::vector<int>{0, 1, 2, 3, 4}));
}

TEST(JovViewListController, RemoveAndFreeFreesListedOrNot) {
    int freed = 0;
    TJovViewListController list;
    auto* a = new TCountedController(freed);
    auto* b = new TCountedController(freed);
    EXPECT_EQ(list.Add(a), 0);
    EXPECT_EQ(list.Add(b), 1);
    EXPECT_EQ(list.RemoveAndFree(a), 0);
    EXPECT_EQ(freed, 1);
    EXPECT_EQ(list.Item(0), b);
    EXPECT_EQ(list.RemoveAndFree(new TCountedController(freed)), -1);
    EXPECT_EQ(freed, 2) << "an unlisted controller is freed all the same";
    EXPECT_EQ(list.RemoveAndFree(nullptr), -1);
    EXPECT_EQ(list.RemoveAndFree(b), 0);
    EXPECT_EQ(freed, 3);
}

TEST(JovFrameControl, ForwardsToTheFrame) {
    EnsureWidgetTestApp();
    TJovCustomControl base;
    EXPECT_EQ(base.GetHeight(), 0);

    TJovFrameControl empty;
    empty.SetHeight(10);
    EXPECT_EQ(empty.GetHeight(), 0);
    EXPECT_EQ(empty.GetWidth(), 0);

    QWidget parent;
    parent.resize(300, 200);
    parent.show();  // a hidden widget gets its resize events only when shown
    auto* frame = new QWidget;
    TJovFrameControl control(frame);
    control.SetParent(&parent);
    EXPECT_EQ(frame->parentWidget(), &parent);
    control.SetWidth(40);
    control.SetHeight(30);
    EXPECT_EQ(control.GetWidth(), 40);
    EXPECT_EQ(control.GetHeight(), 30);
    control.SetAlign(TAlign::alClient);
    EXPECT_EQ(frame->geometry(), QRect(0, 0, 300, 200));
    parent.resize(320, 240);
    EXPECT_EQ(frame->size(), QSize(320, 240)) << "stays aligned when the parent resizes";
    control.SetAlign(TAlign::alTop);
    control.SetHeight(25);
    parent.resize(330, 240);
    EXPECT_EQ(frame->geometry(), QRect(0, 0, 330, 25));
}

}  // namespace
