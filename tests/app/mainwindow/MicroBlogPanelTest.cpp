#include "JovFileDataUtils.h"
#include "KibLibDlg.h"
#include "KibMicroBlogPanel.h"
#include "TestProgramState.h"
#include "TestWidgetApp.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTemporaryDir>
#include <QToolButton>

namespace {

struct TListLog {
    std::vector<std::tuple<int, int, bool>> Switches;
    std::vector<int> Purged;
    bool Purging = false;
    int32_t Friend = 0;
};

class TFakeNoteList final : public IKibNoteListFrame {
public:
    explicit TFakeNoteList(TListLog& log) : log_(log) {}
    QWidget* Widget() override { return &widget_; }
    void SwitchView(uint8_t display, uint8_t browser, bool reload) override {
        log_.Switches.emplace_back(display, browser, reload);
    }
    void ApplyFriendFilter(const TKibFocusFriendFilterRec& f) override { log_.Friend = f.FriendId; }
    void MoveStatusFocus(int) override {}
    void LoadMoreStatuses(int, int) override {}
    void PurgeArchive(int kind) override { log_.Purged.push_back(kind); }
    bool IsPurging() const override { return log_.Purging; }

private:
    TListLog& log_;
    QWidget widget_;
};

class TFakeBrowser final : public IKibTweetBrowser {
public:
    explicit TFakeBrowser(int& copies) : copies_(copies) {}
    QWidget* Widget() override { return &widget_; }
    bool CanCopy() override { return CanCopyNow; }
    void Copy() override { ++copies_; }
    void SelectAll() override {}
    bool CanCopyNow = false;

private:
    int& copies_;
    QWidget widget_;
};

class MicroBlogPanelTest : public ::testing::Test {
protected:
    void SetUp() override {
        (void)EnsureWidgetTestApp();
        settings_ = std::make_unique<TTestSettingsRoot>(dir_.filePath(QStringLiteral("settings")));
        SetKibMessageAnswerHook([this](const TKibMessageRequest& r) {
            Asked.append(r.Text);
            return TKibMessageAnswer{Answer, false};
        });
    }
    void TearDown() override {
        panel_.reset();
        SetKibMessageAnswerHook({});
        settings_.reset();
    }
    void Make() {
        auto browser = std::make_unique<TFakeBrowser>(copies_);
        browser_ = browser.get();
        panel_ = std::make_unique<TKibMicroBlogPanel>(std::make_unique<TFakeNoteList>(log_),
                                                      std::move(browser));
        panel_->resize(900, 500);
        panel_->show();
        QApplication::processEvents();
    }
    QString Hint(const char* button) const {
        return panel_->findChild<QToolButton*>(QString::fromLatin1(button))->toolTip();
    }

    QTemporaryDir dir_;
    std::unique_ptr<TTestSettingsRoot> settings_;
    TListLog log_;
    int copies_ = 0;
    TFakeBrowser* browser_ = nullptr;
    std::unique_ptr<TKibMicroBlogPanel> panel_;
    QStringList Asked;
    int Answer = IDYES;
};

TEST_F(MicroBlogPanelTest, ModesCycleAndTheButtonsNameTheirNeighbours) {
    Make();
    // Each start begins with the browser in "Timeline".
    EXPECT_EQ(panel_->BrowserMode(), 5);
    EXPECT_EQ(log_.Switches.front(), std::make_tuple(1, 5, false));
    struct Case {
        uint8_t Mode;
        const char* Next;
        const char* Previous;
    };
    const Case cases[] = {{5, "Switch to \"Updates\"", "Switch to \"My Message\""},
                          {1, "Switch to \"Conversation\"", "Switch to \"Timeline\""},
                          {3, "Switch to \"My Message\"", "Switch to \"Conversation\""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.Mode));
        panel_->SetBrowserMode(c.Mode);
        EXPECT_EQ(Hint("cxbtnNextViewMode"), c.Next);
        EXPECT_EQ(Hint("cxbtnPrevViewMode"), c.Previous);
    }
    panel_->SetBrowserMode(5);
    panel_->findChild<QToolButton*>(QStringLiteral("cxbtnNextViewMode"))->click();
    EXPECT_EQ(panel_->BrowserMode(), 1);
    panel_->findChild<QToolButton*>(QStringLiteral("cxbtnPrevViewMode"))->click();
    EXPECT_EQ(panel_->BrowserMode(), 5);
    EXPECT_EQ(log_.Switches.back(), std::make_tuple(1, 5, true));

    panel_->findChild<QToolButton*>(QStringLiteral("cxbtnExcerptView"))->click();
    EXPECT_FALSE(panel_->BrowserShown());
    EXPECT_EQ(log_.Switches.back(), std::make_tuple(0, 1, true));
}

TEST_F(MicroBlogPanelTest, AStoredWidthOfZeroGivesTheDefaultAndTheFriendIsKept) {
    ASSERT_TRUE(TJovFileDataUtilsAppOptions().SetMicroblogTweetBrowserCardPanelWidth(0));
    Make();
    EXPECT_EQ(panel_->findChild<QWidget*>(QStringLiteral("lmdpnfNoteContainer"))->width(), 280);
    panel_->ApplyFocusFriendFilter({42, QStringLiteral("Ada"), 3, false});
    EXPECT_EQ(log_.Friend, 42);
    panel_.reset();
    EXPECT_EQ(TJovFileDataUtilsAppOptions().GetMicroblogArchiveFriendFilter(), 42);
}

TEST_F(MicroBlogPanelTest, PurgeAsksAndNeverStartsTwiceAndCopyNeedsASelection) {
    Make();
    Answer = IDNO;
    panel_->PurgeArchive(4);
    EXPECT_EQ(Asked, QStringList{"Are you sure you want to purge this archive?"});
    EXPECT_TRUE(log_.Purged.empty());
    Answer = IDYES;
    log_.Purging = true;
    panel_->PurgeArchive(4);
    EXPECT_TRUE(log_.Purged.empty());
    log_.Purging = false;
    panel_->PurgeArchive(4);
    EXPECT_EQ(log_.Purged, std::vector<int>{4});

    panel_->CopyBrowserContent();
    EXPECT_EQ(copies_, 0);
    browser_->CanCopyNow = true;
    panel_->CopyBrowserContent();
    EXPECT_EQ(copies_, 1);
}

}  // namespace
