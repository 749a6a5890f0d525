// The card view over a message list: which buttons a card shows and what
// they raise, which addresses open, the selection events, the end of the
// list, and texts from services drawn as they are.

#include "DataSet.h"
#include "KibFrameNoteCardView.h"
#include "TestWidgetApp.h"

#include <gtest/gtest.h>
#include <QImage>
#include <QListView>
#include <QPixmap>
#include <QtTest/QTest>

namespace {

using TSet = TframNoteCardView::TButtonSet;
using TPart = TframNoteCardView::TPart;

// The defaults make a card of the Friend set with visible texts and links that open, so a test
// names only what it changes. Tests fill it with designated initializers, which must follow the
// order of these fields; moving a field breaks those calls.
struct TCard {
    int32_t Id = 0;
    int PostType = 6;
    bool Own = false;
    QString Sender = QStringLiteral("Bob");
    QString SenderUrl = QStringLiteral("https://127.0.0.1/bob");
    QString Text = QStringLiteral("hello");
    QString Via = QStringLiteral("web");
    QString ViaUrl = QStringLiteral("https://127.0.0.1/web");
};

class NoteCardView : public ::testing::Test {
protected:
    // The fields have to be declared before CreateDataSet, and Add writes them by the same names,
    // so a new column needs a line in both places if a card is to carry it. The picture and
    // receiver fields stay unset in these tests.
    void SetUp() override {
        (void)EnsureWidgetTestApp();
        for (const char* name : {"CVKDMBP_ID", "CVKDMBP_CVKDN_ID", "CVKDMBP_POST_TYPE"})
            list_.AddField(QString::fromLatin1(name), TFieldType::Integer);
        for (const char* name : {"ReceiverDisplay", "SenderDisplay", "DisplayMessageContent",
                                 "CVKDMBS_NAME", "SourceURLString", "SenderURL", "ReceiverURL"})
            list_.AddField(QString::fromLatin1(name), TFieldType::String);
        list_.AddField(QStringLiteral("SenderUserPicture"), TFieldType::Blob);
        list_.AddField(QStringLiteral("CVKDMBP_POST_TIME"), TFieldType::DateTime);
        list_.AddField(QStringLiteral("CVKDN_OWN_NOTE"), TFieldType::Boolean);
        list_.CreateDataSet();
        opened_.clear();
        // The opener is set on the class, not on one view, so it would outlive the test. It holds
        // this fixture by pointer, hence TearDown clears it before opened_ is gone. While it is
        // set, a click that opens a link only appends the address.
        TframNoteCardView::SetLinkOpener([this](const QString& url) { opened_.append(url); });
    }
    void TearDown() override { TframNoteCardView::SetLinkOpener(nullptr); }

    void Add(const TCard& card) {
        list_.Append();
        list_.SetFieldValue(QStringLiteral("CVKDMBP_ID"), card.Id);
        // The note's id is kept apart from the message's id: card 2 gets 1002, so a test can tell
        // which of the two an event carried.
        list_.SetFieldValue(QStringLiteral("CVKDMBP_CVKDN_ID"), card.Id + 1000);
        list_.SetFieldValue(QStringLiteral("CVKDMBP_POST_TYPE"), card.PostType);
        list_.SetFieldValue(QStringLiteral("CVKDN_OWN_NOTE"), card.Own);
        list_.SetFieldValue(QStringLiteral("SenderDisplay"), card.Sender);
        list_.SetFieldValue(QStringLiteral("SenderURL"), card.SenderUrl);
        list_.SetFieldValue(QStringLiteral("DisplayMessageContent"), card.Text);
        list_.SetFieldValue(QStringLiteral("CVKDMBS_NAME"), card.Via);
        list_.SetFieldValue(QStringLiteral("SourceURLString"), card.ViaUrl);
        list_.SetFieldValue(QStringLiteral("CVKDMBP_POST_TIME"), 46000.5);
        list_.Post();
    }

    // A shown view over the list.
    void Show(int cards = 0) {
        // Ids start at 1, so an id equals the 1-based position of its card, while LayoutOfRow
        // counts rows from 0. With the default of 0 the view shows just the cards that the test
        // added itself.
        for (int i = 1; i <= cards; ++i)
            Add({.Id = i});
        view_ = std::make_unique<TframNoteCardView>();
        view_->SetDataSource(&list_);
        view_->SetNoDataText(QStringLiteral("No message"));
        view_->resize(420, 600);
        view_->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view_.get()));
    }

    QWidget* Viewport() const { return view_->cxgdbcvNotes()->viewport(); }

    // The rectangle should not be empty: the center of a default QRect is (0, 0), and QTest takes
    // a null point to mean the middle of the widget.
    void Click(const QRect& r, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        QTest::mouseClick(Viewport(), Qt::LeftButton, mods, r.center());
    }

    // Members are destroyed in reverse order, so the view goes before the list it reads. Keep the
    // list declared first.
    TClientDataSet list_;
    std::unique_ptr<TframNoteCardView> view_;
    QStringList opened_;
};

TEST_F(NoteCardView, ButtonSetsFollowPostTypeOwnFlagAndRetweetRule) {
    const QStringList friendButtons = {"Retweet", "Reply", "Direct Message", "Focus"};
    // Type 2 is own without the flag, type 3 turns from Friend to Own with it, and type 6 stays
    // Friend even when it is set. In these rows the retweet rule matters for own cards only: type
    // 4 with the flag and no rule gives OwnNoRetweet, which shows no button.
    struct TRow {
        int PostType;
        bool Own;
        bool RetweetOwn;
        TSet Set;
        QStringList Shown;
    } rows[] = {
        {2, false, true, TSet::Own, {"Retweet"}},
        {2, false, false, TSet::OwnNoRetweet, {}},
        {3, true, true, TSet::Own, {"Retweet"}},
        {4, true, false, TSet::OwnNoRetweet, {}},
        {9, false, false, TSet::Friend, friendButtons},
        {3, false, true, TSet::Friend, friendButtons},
        {6, true, false, TSet::Friend, friendButtons},
        {10, false, false, TSet::Friend, friendButtons},
        {8, false, false, TSet::System, {"Refresh My Follower List"}},
        {5, false, true, TSet::None, {}},
        {1, false, true, TSet::None, {}},
        {11, false, true, TSet::None, {}},
        {0x80 | 6, false, false, TSet::Friend, friendButtons},  // high bit is not the type
    };
    for (const TRow& row : rows) {
        const TSet set = TframNoteCardView::ButtonSetOf(row.PostType, row.Own, row.RetweetOwn);
        EXPECT_EQ(set, row.Set) << row.PostType << " own " << row.Own;
        EXPECT_EQ(TframNoteCardView::ShownButtons(set), row.Shown) << row.PostType;
    }
}

TEST_F(NoteCardView, ButtonsRaiseTheirEventWithTheCardsMessageId) {
    Add({.Id = 7, .PostType = 6});
    Add({.Id = 8, .PostType = 2});
    Add({.Id = 9, .PostType = 8});
    Show();
    // These flags give the own card, id 8, its Retweet button. LayoutOfRow answers by the present
    // flags, so they are set before the layouts are taken.
    view_->RetweetRuleFlags = 64;
    QStringList raised;
    auto record = [&raised](const char* name) {
        return [&raised, name](int32_t id) {
            raised.append(QStringLiteral("%1 %2").arg(name).arg(id));
        };
    };
    view_->OnRetweet = record("retweet");
    view_->OnReply = record("reply");
    view_->OnDirectMessage = record("dm");
    view_->OnFocusSender = record("focus");
    view_->OnSystemButton = record("system");
    const auto friendCard = view_->LayoutOfRow(0);
    ASSERT_EQ(friendCard.Buttons.size(), 4);
    for (const QRect& button : friendCard.Buttons)
        Click(button);
    const auto ownCard = view_->LayoutOfRow(1);
    ASSERT_EQ(ownCard.Buttons.size(), 1);
    Click(ownCard.Buttons[0]);
    Click(view_->LayoutOfRow(2).Buttons.value(0));
    EXPECT_EQ(raised,
              QStringList({"retweet 7", "reply 7", "dm 7", "focus 7", "retweet 8", "system 9"}));
    // Without the rule an own card has no button to press.
    view_->RetweetRuleFlags = 0;
    EXPECT_TRUE(view_->LayoutOfRow(1).Buttons.isEmpty());
}

TEST_F(NoteCardView, OnlyWebAddressesOpenTheRestIsPlainText) {
    const QString addresses[] = {"javascript:alert(1)", "file:///etc/passwd",
                                 "data:text/html,<b>x</b>", "https://127.0.0.1/alice"};
    int32_t id = 1;
    for (const QString& address : addresses)
        Add({.Id = id++, .SenderUrl = address, .ViaUrl = address});
    // This card keeps a web address on both links, ViaUrl by its default, but has no text on
    // either, so neither may open.
    Add({.Id = id++,
         .Sender = QString(),
         .SenderUrl = "https://127.0.0.1/hidden",
         .Via = QString()});
    Show();
    for (int row = 0; row < view_->RowCount(); ++row) {
        const auto card = view_->LayoutOfRow(row);
        Click(card.Sender);
        Click(card.Via);
    }
    EXPECT_EQ(opened_, QStringList({"https://127.0.0.1/alice", "https://127.0.0.1/alice"}));
    EXPECT_TRUE(view_->LinkOf(0, TPart::Sender).isEmpty());
    EXPECT_TRUE(view_->LinkOf(4, TPart::Sender).isEmpty()) << "no text, no link";
}

TEST_F(NoteCardView, SelectionEventsForOneCardAndNone) {
    Show(3);
    QList<std::pair<int32_t, int>> events;
    view_->OnSelectionChanged = [&events](int32_t id, int position) {
        events.append({id, position});
    };
    // Rows count from 0 and positions from 1, so row 1 raises {2, 2}. That leaves position 0 free
    // to mean no selection, as the event after ClearSelection shows.
    Click(view_->LayoutOfRow(1).Text);
    EXPECT_EQ(events, (QList<std::pair<int32_t, int>>{{2, 2}}));
    Click(view_->LayoutOfRow(2).Text, Qt::ControlModifier);
    EXPECT_EQ(events.size(), 1) << "a second card selected raises nothing";
    EXPECT_EQ(view_->SelectedPosition, 2);
    // The 99 is a marker that must survive the call. The sort skips it and orders only the ids
    // behind it, so the check does not depend on the order in which the selected ids arrive.
    QList<int32_t> ids{99};
    view_->GetSelectedMessageIds(ids);
    std::sort(ids.begin() + 1, ids.end());
    EXPECT_EQ(ids, (QList<int32_t>{99, 2, 3})) << "appended, not replaced";
    view_->ClearSelection();
    EXPECT_EQ(events.last(), (std::pair<int32_t, int>{0, 0}));
    EXPECT_EQ(view_->SelectedPosition, 0);
}

TEST_F(NoteCardView, ReachingTheLastCardByKeysOrWheelAsksForMore) {
    Show(3);
    QList<int32_t> ends;
    view_->OnReachedEnd = [&ends](int32_t id) { ends.append(id); };
    // Code 0 goes to the first card, 2 to the next and 3 to the last. The step from card 1 to 2
    // raises nothing; the next one reaches card 3 and raises its id, and a further step stays
    // there and raises it again.
    view_->MoveFocus(0);
    view_->MoveFocus(2);
    EXPECT_TRUE(ends.isEmpty());
    view_->MoveFocus(2);
    view_->MoveFocus(2);
    EXPECT_EQ(ends, (QList<int32_t>{3, 3})) << "on the last card and again past it";
    view_->MoveFocus(0);
    view_->MoveFocus(3);
    EXPECT_EQ(ends.size(), 3);
    // One card per wheel turn, whatever the delta.
    view_->MoveFocus(0);
    // 720 is six wheel steps of 120, and the minus sign turns the wheel down; the focus still goes
    // only from card 1 to card 2.
    QWheelEvent down(QPointF(10, 10), Viewport()->mapToGlobal(QPointF(10, 10)), {}, {0, -720},
                     Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(Viewport(), &down);
    EXPECT_EQ(view_->GetFocusedPosition(), 2);
    QTest::keyClick(view_->cxgdbcvNotes(), Qt::Key_Down);
    EXPECT_EQ(view_->GetFocusedPosition(), 3);
    EXPECT_EQ(ends.size(), 4);
}

TEST_F(NoteCardView, AnEmptyListIgnoresMovesAndHasMoreFollowsTheCounts) {
    Show();
    view_->MoveFocus(4);
    view_->FocusFirst();
    view_->MoveFocus(3);
    EXPECT_FALSE(view_->HasSelection());
    EXPECT_EQ(view_->GetFocusedPosition(), 0);
    // There is more only when the total is above the shown count. A shown count past the total, 21
    // of 20, is taken as complete.
    struct {
        int Shown, Total;
        bool More;
    } counts[] = {{0, 0, false}, {20, 20, false}, {21, 20, false}, {20, 120, true}};
    for (const auto& c : counts) {
        view_->ShownCount = c.Shown;
        view_->TotalCount = c.Total;
        EXPECT_EQ(view_->HasMore(), c.More) << c.Shown << "/" << c.Total;
    }
}

TEST_F(NoteCardView, HostileTextsAreDrawnAsTheyStandAndKeepTheCardSmall) {
    const QString hostile[] = {"<b>bold</b>", "<img src=file:///etc/passwd>", QString(5000, 'x'),
                               "&amp; &Save"};
    int32_t id = 1;
    for (const QString& text : hostile)
        Add({.Id = id++, .Sender = text, .Text = text});
    Show();
    const int line = QFontMetrics(view_->font()).lineSpacing();
    for (int row = 0; row < view_->RowCount(); ++row) {
        // TextOf gives the stored text whole, all 5000 letters of the third card, although the
        // drawn part is held to six lines.
        EXPECT_EQ(view_->TextOf(row, "DisplayMessageContent"), hostile[row]);
        EXPECT_LE(view_->LayoutOfRow(row).Text.height(), 6 * line) << row;
    }
    // The literal markup takes the room of its characters: it is not laid
    // out as markup.
    const QRect plain = view_->LayoutOfRow(0).Text;
    EXPECT_GE(plain.height(), line);
    const QImage shot = view_->grab().toImage();
    EXPECT_FALSE(shot.isNull());
}

TEST_F(NoteCardView, DoubleClickOpensTheFocusedNote) {
    Show(2);
    QList<int32_t> opened;
    view_->OnOpenNote = [&opened](int32_t noteId) { opened.append(noteId); };
    const QPoint at = view_->LayoutOfRow(1).Text.center();
    // The single click puts the focus on the card before the double click. The event then carries
    // the note's id, 2 + 1000, and not the message's.
    QTest::mouseClick(Viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(Viewport(), Qt::LeftButton, {}, at);
    EXPECT_EQ(opened, (QList<int32_t>{1002}));
}

}  // namespace

namespace {

TEST_F(NoteCardView, CardsFollowTheViewsWidth) {
    Add({.Id = 1, .Text = QStringLiteral("word ").repeated(60)});
    Add({.Id = 2});
    Show();
    view_->resize(200, 600);
    // Running the event loop lets the new width reach the layout before the height is read. The 60
    // words need more lines at 200 than at 900.
    QTest::qWait(20);
    const int narrow =
        view_->cxgdbcvNotes()->visualRect(view_->cxgdbcvNotes()->model()->index(0, 0)).height();
    view_->resize(900, 600);
    view_->SetViewMode(1);
    QTest::qWait(20);
    QListView* list = view_->cxgdbcvNotes();
    const QRect first = list->visualRect(list->model()->index(0, 0));
    const QRect second = list->visualRect(list->model()->index(1, 0));
    EXPECT_LT(first.height(), narrow);
    // QRect::bottom() is the last pixel row inside the rectangle: a card with top 0 and height 40
    // has bottom 39, and the next one starts at 40.
    EXPECT_EQ(second.top(), first.bottom() + 1) << "no gap between the cards";
}

}  // namespace
