/*
 * Runs the spell-check services over a temporary data folder, from single words through their
 * dialogs to a live HTML view. Tests tell what was stored from what a service holds in memory by
 * making a second service on the same folder. A check begun with CheckEditor opens its dialog
 * after the call has returned, so the tests wait for a condition, then click the dialog's buttons
 * and compare the text. Misspelt words are planted in text and markup alike, so that a check
 * straying outside the text shows itself.
 */
#include "Fenwyr.h"
#include "IniFile.h"
#include "JebHTMLEditor.h"
#include "JebHTMLKitRunner.h"
#include "JebHTMLProcessor.h"
#include "KibAddictSpellCheck.h"
#include "KibSpellCheckTarget.h"
#include "KibSpellChecker.h"
#include "KibSpellDialogs.h"
#include "TestWidgetApp.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {

// The link's text holds the one word that a check should find, "rihgt". The address, title,
// script, comment and style hold other misspellings, so a stray find has a different word and a
// stray replacement changes the markup.
const char* const kArticle =
    "<a href=\"http://exmaple.com\" title=\"wrnog\">rihgt</a>"
    "<script>var wrnog</script><!-- wrnog --><style>.wrnog{}</style>";

// gtest builds a new fixture for each test, so words ignored, added or learnt in one test cannot
// reach the next.
class SpellCheckTest : public testing::Test {
protected:
    // The application object comes first because Qt cannot build a widget without one. The folder
    // must exist before NewService, which hands its path to the service.
    void SetUp() override {
        EnsureWidgetTestApp();
        // A fatal failure in SetUp keeps gtest from running the test body, so no test goes on
        // without its folder.
        ASSERT_TRUE(temp_.isValid());
        QDir(temp_.path()).mkpath("program");
        service_ = NewService<TKibHTMLAddictSpellCheck>();
    }

    // Works for the plain and the HTML service alike. Services made here share the folder and
    // nothing else: what a second one knows of the first one's work has been through the disk.
    template <class T>
    IPtr<T> NewService() {
        auto service = MakeInterfaced<T>();
        service->SetProgramDictionaryFolder(temp_.filePath("program"));
        service->SetAppDataPath(temp_.path());
        return service;
    }
    // Builds the path and makes nothing on disk. The layout below the data path is spelt out here
    // instead of being asked of the service, so the tests of stored files depend on it.
    QString Custom(const QString& name) const {
        return temp_.filePath("Tesmar/Tavrick/Lumivo/Dictionaries/Custom/" + name);
    }
    // Makes an empty file, and empties one that exists. The folder is made first, as QFile does
    // not create missing folders. The ASSERT leaves this helper only; a calling test would run on
    // after a failure.
    void Touch(const QString& file) {
        QDir().mkpath(QFileInfo(file).absolutePath());
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    // Handles events while it waits, which lets queued work such as opening a dialog happen. It
    // returns as soon as the condition holds, and false after five seconds.
    static bool WaitFor(const std::function<bool()>& done) { return QTest::qWaitFor(done, 5000); }

    // Declared before service_, so it is destroyed after it: the fixture lets go of its service
    // before the folder is removed.
    QTemporaryDir temp_;
    IPtr<TKibHTMLAddictSpellCheck> service_;
};

TEST_F(SpellCheckTest, ConvertOptionsDropsTheTopBit) {
    // 0xFFFF loses its highest bit and becomes 0x7FFF, 0x8000 has nothing else and becomes 0, and
    // 0x0201 lacks that bit and passes unchanged.
    for (const auto& [in, out] :
         {std::pair<uint16_t, uint16_t>{0xFFFF, 0x7FFF}, {0x0201, 0x0201}, {0x8000, 0}, {0, 0}})
        EXPECT_EQ(service_->ConvertOptions(in), out) << in;
}

TEST_F(SpellCheckTest, ChecksWithTheEnglishDictionary) {
    EXPECT_FALSE(service_->IsMisspelled("right"));
    EXPECT_TRUE(service_->IsMisspelled("rihgt"));
    // The HTML service leaves out capitals and digits.
    EXPECT_FALSE(service_->IsMisspelled("RIHGT"));
    EXPECT_FALSE(service_->IsMisspelled("rihgt2"));
    auto plain = NewService<TKibAddictSpellCheck>();
    // The configuration is read first and stored with just the options changed. With options 0 the
    // capitals are checked too, which shows that "RIHGT" passed above because of the HTML
    // service's options and not because a dictionary knows it.
    plain->SetConfiguration([&] {
        TSpellCheckerConfigurationRec c;
        plain->GetConfiguration(c);
        c.Options = 0;
        return c;
    }());
    EXPECT_TRUE(plain->IsMisspelled("RIHGT"));

    // The stale entry shows that the list is replaced, not added to.
    QStringList suggestions{"stale"};
    service_->GetSuggestions("rihgt", &suggestions);
    EXPECT_TRUE(suggestions.contains("right"));
    EXPECT_FALSE(suggestions.contains("stale"));
    service_->GetSuggestions("rihgt", nullptr);  // nothing to fill

    EXPECT_TRUE(service_->IgnoreWord("rihgt"));
    EXPECT_FALSE(service_->IsMisspelled("rihgt"));
    EXPECT_TRUE(NewService<TKibHTMLAddictSpellCheck>()->IsMisspelled("rihgt"));  // memory only
}

// Three custom files are made but two come back, because Default.adu is the active dictionary. The
// test then stores a changed configuration, reads the file it was written to, and lets a new
// service load it.
TEST_F(SpellCheckTest, ConfigurationListsDictionariesButNotTheActiveCustomOne) {
    Touch(Custom("Default.adu"));
    Touch(Custom("Extra.adu"));
    Touch(Custom("Other.adu"));
    TSpellCheckerConfigurationRec c;
    service_->GetConfiguration(c);
    EXPECT_EQ(c.CheckerOptions, 12);
    TSpellCheckerConfigurationRec plain;
    NewService<TKibAddictSpellCheck>()->GetConfiguration(plain);
    EXPECT_EQ(plain.CheckerOptions, 0);

    // Found by the end of its path, so the folder the dictionary lies in does not matter. The
    // ASSERT that follows keeps the end iterator from being dereferenced.
    const auto main = std::find_if(c.MainDictionaries.cbegin(), c.MainDictionaries.cend(),
                                   [](const auto& d) { return d.FileName.endsWith("/en_US.dic"); });
    ASSERT_NE(main, c.MainDictionaries.cend());
    EXPECT_TRUE(main->Enabled);
    EXPECT_EQ(main->Title, "English (United States)");

    // Fatal, since the next lines index the list.
    ASSERT_EQ(c.CustomDictionaries.size(), 2);
    EXPECT_EQ(c.CustomDictionaries[0].Name, "Extra.adu");
    EXPECT_EQ(c.CustomDictionaries[1].Name, "Other.adu");
    EXPECT_EQ(c.CustomDictionaries[0].Kind, 0);

    const auto thes = std::find_if(c.Thesauri.cbegin(), c.Thesauri.cend(),
                                   [](const auto& t) { return t.FileName == "th_en_US_v2.idx"; });
    ASSERT_NE(thes, c.Thesauri.cend());
    EXPECT_TRUE(thes->Active);

    // Stored: the active custom dictionary is not added, only the first
    // active thesaurus is kept.
    c.CustomDictionaries = {{true, "Default.adu", Custom("Default.adu"), 0},
                            {true, "Extra.adu", Custom("Extra.adu"), 0},
                            {false, "Other.adu", Custom("Other.adu"), 0}};
    // a.idx is passed over as inactive and c.idx because b.idx comes before it. The test makes no
    // such files: the name is stored as given.
    c.Thesauri = {{false, "a.idx"}, {true, "b.idx"}, {true, "c.idx"}};
    c.Options = 0x0023;
    service_->SetConfiguration(c);
    const TIniFile ini(Custom("SpellConfiguration.cfg"));
    // Of the three entries, Default.adu is dropped as the active dictionary and Other.adu because
    // its flag is false. Extra.adu is left and is numbered from 0.
    EXPECT_EQ(ini.ReadSectionValues("CustomDictionaries"), QStringList{"0=Extra.adu"});
    EXPECT_EQ(ini.ReadString("Thesaurus_Info", "ActiveThes", {}), "b.idx");

    TSpellCheckerConfigurationRec again;
    NewService<TKibHTMLAddictSpellCheck>()->GetConfiguration(again);
    EXPECT_EQ(again.Options, 0x0023);
    // Other.adu was not stored, yet it is listed again, now inactive: its file is still in the
    // folder.
    ASSERT_EQ(again.CustomDictionaries.size(), 2);
    EXPECT_TRUE(again.CustomDictionaries[0].Active);
    EXPECT_FALSE(again.CustomDictionaries[1].Active);
}

TEST_F(SpellCheckTest, WithoutADataFolderTheConfigurationIsEmptyAndUnchanged) {
    // Made without NewService, so neither folder is set.
    auto service = MakeInterfaced<TKibHTMLAddictSpellCheck>();
    TSpellCheckerConfigurationRec c;
    // Filled beforehand to show that GetConfiguration clears what the caller passed in, even when
    // it has nothing to report.
    c.Options = 7;
    c.Thesauri = {{true, "x.idx"}};
    service->GetConfiguration(c);
    EXPECT_EQ(c.Options, 0);
    EXPECT_TRUE(c.MainDictionaries.isEmpty());
    EXPECT_TRUE(c.Thesauri.isEmpty());
    // Nothing is stored: live spelling stays on, as by default.
    c.Options = 0;
    service->SetConfiguration(c);
    EXPECT_TRUE(service->IsLiveSpelling());
    // With no folder to write to, the addition is reported as failed. Checking against the main
    // dictionary still works, as the next line shows.
    EXPECT_FALSE(service->AddToCustomDictionary("Quorblat"));
    EXPECT_TRUE(service->IsMisspelled("rihgt"));
}

TEST_F(SpellCheckTest, AdditionsAndCorrectionsSurviveANewService) {
    EXPECT_TRUE(service_->IsMisspelled("quorblat"));
    EXPECT_TRUE(service_->AddToCustomDictionary("quorblat"));
    service_->LearnCorrection("wrnog", "wrong");
    QString replacement;
    EXPECT_TRUE(service_->GetAutoCorrection("wrnog", replacement));
    EXPECT_EQ(replacement, "wrong");

    auto next = NewService<TKibHTMLAddictSpellCheck>();
    EXPECT_FALSE(next->IsMisspelled("quorblat"));
    // Cleared so that the text compared below must come from the new service.
    replacement.clear();
    EXPECT_TRUE(next->GetAutoCorrection("wrnog", replacement));
    EXPECT_EQ(replacement, "wrong");
    // The corrected word itself stays wrong.
    EXPECT_TRUE(next->IsMisspelled("wrnog"));
    EXPECT_FALSE(next->GetAutoCorrection("right", replacement));
}

TEST_F(SpellCheckTest, ObserversHearOfLiveOptions) {
    std::vector<std::pair<bool, bool>> heard;
    TKibSpellCheckUpdateObserver* first = service_->AddUpdateObserver();
    first->SetOnNotify([&heard](bool a, bool b) { heard.emplace_back(a, b); });
    TKibSpellCheckUpdateObserver* second = service_->AddUpdateObserver();
    // The second observer records its flags negated, so the entries show who was called and in
    // which order. Options 0x0001 mean live spelling on and live correction off: the first adds
    // {true, false}, the second turns the same flags into {false, true}.
    second->SetOnNotify([&heard](bool a, bool b) { heard.emplace_back(!a, !b); });
    TKibSpellCheckUpdateObserver stranger;
    // Removing an observer that was never added leaves the two registered ones in place.
    service_->RemoveUpdateObserver(&stranger);

    TSpellCheckerConfigurationRec c;
    service_->GetConfiguration(c);
    c.Options = 0x0001;
    service_->SetConfiguration(c);
    EXPECT_EQ(heard, (std::vector<std::pair<bool, bool>>{{true, false}, {false, true}}));
    EXPECT_TRUE(service_->IsLiveSpelling());
    EXPECT_FALSE(service_->IsLiveCorrect());

    service_->RemoveUpdateObserver(first);
    heard.clear();
    // The same configuration is stored again and the remaining observer still hears of it: a
    // notification does not depend on a changed value.
    service_->SetConfiguration(c);
    EXPECT_EQ(heard.size(), 1u);
}

TEST_F(SpellCheckTest, HTMLDocumentIsCheckedInItsTextOnly) {
    TJebHTMLProcessor processor;
    processor.Load(QString::fromLatin1(kArticle));
    TKibHTMLDocumentTarget target(processor);
    QStringList found;
    QString word;
    const uint16_t options = TKibSpellChecker::IgnoreUpperCase | TKibSpellChecker::IgnoreAddresses;
    // ReplaceCurrent acts on the word that FindNext has just found, so it belongs inside the loop.
    // The search goes on behind the replacement and ends when FindNext returns false.
    while (target.FindNext(service_->Checker(), options, word)) {
        found.append(word);
        target.ReplaceCurrent("right");
    }
    EXPECT_EQ(found, QStringList{"rihgt"});
    EXPECT_EQ(processor.GetBodyHTML(),
              "<a href=\"http://exmaple.com\" title=\"wrnog\">right</a><script>var wrnog</script>"
              "<!-- wrnog --><style>.wrnog{}</style>");
}

// Needs neither fixture nor dictionary: it tests how text is cut into words, before any spelling
// is looked up.
TEST(SpellCheckWords, OptionsLeaveOutAddressesCapitalsAndDigits) {
    struct TCase {
        const char* text;
        uint16_t options;
        QStringList words;
    };
    const TCase cases[] = {
        {"don't stop-here, now", 0, {"don't", "stop", "here", "now"}},
        {"see www.exmaple.com or a@b.org now",
         TKibSpellChecker::IgnoreAddresses,
         {"see", "or", "now"}},
        {"see http://x.org", 0, {"see", "http", "x", "org"}},
    };
    for (const TCase& c : cases) {
        const QString text = QString::fromLatin1(c.text);
        QStringList words;
        // The callback gets a start and a length within the text, not the word itself.
        TKibSpellChecker::ForEachWord(text, c.options, [&](int s, int n) {
            words.append(text.mid(s, n));
            return true;
        });
        EXPECT_EQ(words, c.words) << c.text;
    }
}

// A view whose document lives in a hidden processor.
class TDocumentView : public QWidget, public IKibSpellCheckTargetProvider {
public:
    // Targets are built on this very object, so a correction made through one shows in its HTML.
    TJebHTMLProcessor Processor;
    std::unique_ptr<TKibSpellCheckTarget> NewSpellCheckTarget() override {
        return std::make_unique<TKibHTMLDocumentTarget>(Processor);
    }
};

TEST_F(SpellCheckTest, CheckEditorStartsAfterTheCallAndChangesTheText) {
    auto plain = NewService<TKibAddictSpellCheck>();
    QPlainTextEdit edit;
    edit.setPlainText("The rihgt word and teh rihgt place.");
    edit.show();
    plain->CheckEditor(&edit, &edit);
    EXPECT_EQ(plain->SpellDialog(), nullptr);  // not before the message is handled
    ASSERT_TRUE(WaitFor([&] { return plain->SpellDialog() && plain->SpellDialog()->isVisible(); }));
    // Taken after the wait, because the pointer is null until the request is handled. The same
    // dialog serves the second check below.
    TfrmKibSpellDialog& dialog = *plain->SpellDialog();
    EXPECT_EQ(dialog.Word(), "rihgt");
    EXPECT_EQ(dialog.Suggestions().value(0), "right");
    // Changes both places where "rihgt" stands: the dialog goes on to "teh" and does not ask about
    // the second one.
    dialog.Button(TfrmKibSpellDialog::TCommand::ChangeAll)->click();
    EXPECT_EQ(dialog.Word(), "teh");
    dialog.Button(TfrmKibSpellDialog::TCommand::Ignore)->click();
    EXPECT_EQ(edit.toPlainText(), "The right word and teh right place.");
    // An empty word is the sign that the check has ended; later tests wait for it too.
    EXPECT_TRUE(dialog.Word().isEmpty());
    EXPECT_FALSE(plain->Checking());

    // A new request while one runs replaces it.
    edit.setPlainText("one rihgt");
    plain->CheckEditor(&edit, &edit);
    plain->CheckEditor(&edit, &edit);
    ASSERT_TRUE(WaitFor([&] { return dialog.Word() == "rihgt"; }));
    dialog.Button(TfrmKibSpellDialog::TCommand::Add)->click();
    EXPECT_FALSE(plain->IsMisspelled("rihgt"));
}

TEST_F(SpellCheckTest, HTMLServiceChecksTheViewsDocument) {
    TDocumentView view;
    view.Processor.Load(QString::fromLatin1(kArticle));
    QWidget owner;
    int configured = 0;
    // The handler runs while the Options button is being clicked, so the counter can be read right
    // after the click.
    service_->SetOnConfigure([&](QWidget* dialog, TSpellCheckerConfigurationRec& c) {
        ++configured;
        EXPECT_EQ(dialog, service_->SpellDialog());
        EXPECT_EQ(c.CheckerOptions, 12);
    });
    service_->CheckEditor(&view, &owner);
    ASSERT_TRUE(
        WaitFor([&] { return service_->SpellDialog() && service_->SpellDialog()->isVisible(); }));
    TfrmKibSpellDialog& dialog = *service_->SpellDialog();
    EXPECT_EQ(dialog.Word(), "rihgt");
    dialog.Button(TfrmKibSpellDialog::TCommand::Options)->click();
    EXPECT_EQ(configured, 1);
    // Opening the options did not move the check on, so this still changes "rihgt". It is the one
    // misspelling in the article's text, and the check ends with it.
    dialog.Button(TfrmKibSpellDialog::TCommand::Change)->click();
    EXPECT_TRUE(dialog.Word().isEmpty());
    EXPECT_TRUE(view.Processor.GetBodyHTML().startsWith(
        "<a href=\"http://exmaple.com\" title=\"wrnog\">right</a><script>var wrnog</script>"));

    if (const QString dir = qEnvironmentVariable("TARNWICK_SCREENSHOT_DIR"); !dir.isEmpty()) {
        view.Processor.Load("<p>A sentense with two misteaks in it.</p>");
        service_->CheckEditor(&view, &owner);
        // The dialog is left from the first check, so its word, not its existence, tells that the
        // new check has begun.
        ASSERT_TRUE(WaitFor([&] { return dialog.Word() == "sentense"; }));
        dialog.grab().save(dir + "/spelling-dialog.png");
    }
}

// The WYSIWYG view is checked in its page's own text nodes: a change touches
// the misspelt word only, never an address, a title or a script.
TEST_F(SpellCheckTest, TheViewIsCheckedInItsPagesTextNodes) {
    QWidget container;
    container.resize(600, 400);
    container.show();
    // The view is given the fixture's service, so the dialog it opens can be reached through
    // service_.
    IPtr<TFenwyr> view = MakeInterfaced<TFenwyr>(&container, 0, IPtr<IKibHTMLSpellCheck>(service_));
    view->SetTempInfo(TJebTempInfoRec{temp_.path(), temp_.filePath("temp.html"),
                                      temp_.filePath("sytle.css"), temp_.filePath("intro.png"),
                                      QString()});
    view->NewDocument();
    view->LoadHTML(QStringLiteral(
        "<p><a href=\"http://exmaple.com\" title=\"wrnog\">rihgt</a> and <b>wrnog</b></p>"
        "<script>var wrnog</script>"));
    // An event loop of its own: the check asks the page from inside it.
    const auto waitFor = [](const std::function<bool()>& done) {
        QEventLoop loop;
        QTimer poll;
        bool seen = false;  // asked again, a passing state could be gone
        QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
            // Once seen is set the condition is not asked again, even if the timer fires before
            // the loop has ended.
            if (!seen && done()) {
                seen = true;
                loop.quit();
            }
        });
        // The time limit: the loop ends with seen still false. The loop is the receiver, so a shot
        // still pending after an early return finds nothing to call.
        QTimer::singleShot(10000, &loop, &QEventLoop::quit);
        poll.start(20);
        loop.exec();
        return seen;
    };
    ASSERT_TRUE(view->CheckSpelling());
    ASSERT_TRUE(
        waitFor([&] { return service_->SpellDialog() && service_->SpellDialog()->isVisible(); }));
    TfrmKibSpellDialog& dialog = *service_->SpellDialog();
    EXPECT_EQ(dialog.Word(), "rihgt");
    dialog.Button(TfrmKibSpellDialog::TCommand::Change)->click();
    // Unlike the plain editor's tests, this one waits for the next word after a click, since the
    // page answers through the event loop.
    ASSERT_TRUE(waitFor([&] { return dialog.Word() == "wrnog"; }));
    dialog.Button(TfrmKibSpellDialog::TCommand::Ignore)->click();
    ASSERT_TRUE(waitFor([&] { return dialog.Word().isEmpty(); }));
    QString body;
    view->GetHTML(body, false);
    EXPECT_TRUE(
        body.contains("<a href=\"http://exmaple.com\" title=\"wrnog\">right</a> and <b>wrnog</b>"))
        << body.toStdString();
    EXPECT_TRUE(body.contains("<script>var wrnog</script>")) << body.toStdString();
    // The replacement can be undone in the view like an edit of its own.
    EXPECT_TRUE(view->CanUndo());
}

// Live spelling draws a wavy line under each misspelt word of the text, in a
// layer of its own: the saved page never holds it, and turning live spelling
// off takes the lines away.
TEST_F(SpellCheckTest, TheViewUnderlinesMisspeltWordsOutsideItsDocument) {
    QWidget container;
    container.resize(600, 400);
    container.show();
    IPtr<TFenwyr> view = MakeInterfaced<TFenwyr>(&container, 0, IPtr<IKibHTMLSpellCheck>(service_));
    view->SetTempInfo(TJebTempInfoRec{temp_.path(), temp_.filePath("temp.html"),
                                      temp_.filePath("sytle.css"), temp_.filePath("intro.png"),
                                      QString()});
    view->NewDocument();
    ASSERT_TRUE(service_->IsLiveSpelling());
    view->LoadHTML(
        QStringLiteral("<p>This sentense has <b>wrnog</b> words, NASA and "
                       "http://exmaple.com stay.</p><script>var rihgt</script>"));
    // Asked afresh at each call, because the marks arrive some time after a page is loaded.
    const auto marked = [&] { return view->Engine()->property("misspelledWords").toStringList(); };
    ASSERT_TRUE(WaitFor([&] { return !marked().isEmpty(); }));
    EXPECT_EQ(marked(), QStringList({"sentense", "wrnog"}));
    const auto lines = [&] {
        return RunJebKit(view->Engine()->page(),
                         "document.querySelectorAll('[data-jeb-layer] div').length")
            .toInt();
    };
    // One line for each of the two marked words, counted in the page itself.
    EXPECT_EQ(lines(), 2);
    const QString page = view->Engine()->GetDocumentHTML();
    EXPECT_FALSE(page.contains("data-jeb-layer")) << page.toStdString();
    QString body;
    view->GetHTML(body, false);
    EXPECT_FALSE(body.contains("data-jeb-layer")) << body.toStdString();

    // A word put right loses its line at the next check.
    view->LoadHTML(QStringLiteral("<p>This sentence has wrnog words.</p>"));
    // Waits for the exact list, not just a filled one: the marks of the page before may still be
    // standing.
    ASSERT_TRUE(WaitFor([&] { return marked() == QStringList{"wrnog"}; }))
        << marked().join(',').toStdString();

    TSpellCheckerConfigurationRec c;
    service_->GetConfiguration(c);
    // Clears the one bit and keeps the other options as they were read.
    c.Options &= ~TKibSpellChecker::LiveSpelling;
    service_->SetConfiguration(c);
    view->LoadHTML(QStringLiteral("<p>Still wrnog.</p>"));
    ASSERT_TRUE(WaitFor([&] { return marked().isEmpty(); }));
    EXPECT_EQ(lines(), 0);
}

TEST_F(SpellCheckTest, ThesaurusLooksUpTheWordAtTheCaret) {
    auto plain = NewService<TKibAddictSpellCheck>();
    QPlainTextEdit edit;
    edit.setPlainText("a happy day");
    QTextCursor c = edit.textCursor();
    // Position 4 lies inside "happy", which covers characters 2 to 6; the word is found around the
    // caret without a selection.
    c.setPosition(4);
    edit.setTextCursor(c);
    plain->ShowThesaurus(&edit, &edit);
    ASSERT_TRUE(
        WaitFor([&] { return plain->ThesaurusDialog() && plain->ThesaurusDialog()->isVisible(); }));
    TfrmKibThesaurusDialog& dialog = *plain->ThesaurusDialog();
    EXPECT_FALSE(dialog.Meanings().isEmpty());
    EXPECT_TRUE(dialog.Synonyms().contains("blessed (similar term)"));
    if (const QString dir = qEnvironmentVariable("TARNWICK_SCREENSHOT_DIR"); !dir.isEmpty())
        dialog.grab().save(dir + "/thesaurus-dialog.png");
    // The list shows a note behind the word, but the replacement is the bare word.
    EXPECT_EQ(dialog.ReplaceWith(), "blessed");
    for (QPushButton* button : dialog.findChildren<QPushButton*>()) {
        // The text of a Qt button includes the ampersand that marks its shortcut key.
        if (button->text() == "&Replace")
            button->click();
    }
    EXPECT_EQ(edit.toPlainText(), "a blessed day");
    EXPECT_FALSE(dialog.isVisible());
}

TEST_F(SpellCheckTest, ASuppliedDialogIsUsed) {
    auto plain = NewService<TKibAddictSpellCheck>();
    // Stays null until the handler has run, so the wait below tests it before using it.
    TfrmKibSpellDialog* mine = nullptr;
    int style = -1;
    // The dialog is handed back through the form reference, and the service then uses it in place
    // of one of its own.
    plain->SetOnCreateSpellDialog([&](QWidget*& form, int32_t dialogStyle) {
        style = dialogStyle;
        form = mine = new TfrmKibSpellDialog;
    });
    QPlainTextEdit edit;
    edit.setPlainText("rihgt");
    plain->CheckEditor(&edit, nullptr);
    ASSERT_TRUE(WaitFor([&] { return mine && mine->isVisible(); }));
    EXPECT_EQ(plain->SpellDialog(), mine);
    EXPECT_EQ(style, 0);
    for (QLabel* label : mine->Labels())
        EXPECT_TRUE(label->testAttribute(Qt::WA_TranslucentBackground));
}

}  // namespace
