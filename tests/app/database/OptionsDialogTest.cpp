/*
 * Tests the options dialog on a copied database: how its pages load, enable controls, refuse bad
 * input, save and announce changes. A second fixture tests the plug-in page alone with its
 * enciphered list file. The pages get their options module and file paths from one context, with
 * the files in a temporary directory. Most dialog tests open a dialog without showing it, change
 * controls, trigger acOk or acCancel, and compare results. Saved options are read back over a
 * separate connection, and messages to the main window and to open forms are recorded, so the
 * tests see what others would see.
 */
#include "DatabaseTestStore.h"
#include "FbDatabase.h"
#include "JebLibUIControls.h"
#include "JovFileDataUtils.h"
#include "JovOptions.h"
#include "KibDataOptions.h"
#include "KibDataTavrickDB.h"
#include "KibLibDlg.h"
#include "TestProgramState.h"
#include "TestWidgetApp.h"
#include "dmApplicationMain.h"

#include <gtest/gtest.h>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <map>

namespace {

// A form that records the messages it receives.
class TRecordingForm : public TfrmJov {
public:
    // Kept in arrival order, without the last message parameter.
    std::vector<std::pair<UINT, WPARAM>> Received;

protected:
    LRESULT FormMessage(UINT msg, WPARAM wParam, LPARAM) override {
        Received.emplace_back(msg, wParam);
        return 1;
    }
};

class OptionsDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetProgramState();
        EnsureWidgetTestApp();
        TDatabaseTestStore::LoadLibraries();
        path_ = TDatabaseTestStore::CopyTo(dir_.path());
        database_ = std::make_unique<TdmTavrickDB>();
        // If the login fails, the test body is skipped, but TearDown still runs and clears
        // whatever was set.
        ASSERT_EQ(
            database_->Login(path_, QString::fromLatin1(TDatabaseTestStore::kPassword), false), 0);
        options_ = std::make_unique<TdmOptions>(database_.get());
        options_->Initialize();
        context_.Options = options_.get();
        // This and the next line only name files that do not exist yet. The cancel test relies on
        // that to show that nothing was written.
        context_.AppOptionsFile = dir_.filePath(QStringLiteral("AppOption.ini"));
        context_.PluginListFile = dir_.filePath(QStringLiteral("PluginSettings.dat"));
        context_.PluginFolder = dir_.filePath(QStringLiteral("Plugin"));
        QDir().mkpath(context_.PluginFolder);
        // Empty files are enough, since the page lists them by name. One is enabled by default and
        // the other is not, so both outcomes can be checked.
        for (const char* name : {"Pimbrel.mtkx", "Other.mtkx"}) {
            QFile file(context_.PluginFolder + QLatin1Char('/') + QLatin1String(name));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        }
        SetdmApplicationMain(std::make_unique<TdmApplicationMain>());
        mainWindow_ = std::make_unique<TMessageWindow>([this](UINT msg, WPARAM wParam, LPARAM) {
            mainMessages_.emplace_back(msg, wParam);
            return LRESULT(0);
        });
        // These hooks capture the fixture, and TearDown resets them before its members are
        // destroyed.
        JovOptionHooks().MainMessageWindow = [this] { return mainWindow_->Handle(); };
        JovOptionHooks().ApplyDefaultFont = [this] { ++fontsApplied_; };
        SetKibMessageAnswerHook([this](const TKibMessageRequest& request) {
            warnings_ << request.Text;
            return TKibMessageAnswer{};
        });
    }

    void TearDown() override {
        SetKibMessageAnswerHook({});
        JovOptionHooks() = {};
        SetdmApplicationMain(nullptr);
        ResetProgramState();
    }

    // Every option of the store, read on an attachment of its own.
    std::map<QString, QString> StoredOptions() {
        std::map<QString, QString> values;
        TFbConnection connection;
        connection.Open(path_);
        connection.Transaction().Start();
        // Both tables go into one map. A code found in both would keep the value from the second
        // table.
        for (const char* sql : {"select CVKDO_CODE, CVKDO_VALUE from JEB_VKD_OPTIONS",
                                "select CVKDOX_CODE, CVKDOX_VALUE from JEB_VKD_OPTIONS_EX"}) {
            TFbQuery q(connection);
            q.SetSQL(QString::fromLatin1(sql));
            q.Open();
            // Codes are trimmed so that blanks padded by the column cannot make a lookup such as
            // "ARPREVLINE" miss.
            for (; !q.Eof(); q.Next())
                values[q.Field(0).toString().trimmed()] = q.Field(1).toString();
        }
        return values;
    }

    // The dialog is prepared but neither shown nor run modally, so a test triggers its actions
    // directly and then reads ModalResult.
    std::unique_ptr<TfrmJovOptions> OpenDialog(int pageId) {
        auto dialog = std::make_unique<TfrmJovOptions>(nullptr, context_);
        dialog->PreparePage(pageId);
        return dialog;
    }

    // Changes something on every page.
    static void ChangeEveryPage(TfrmJovOptions& dialog) {
        // Choosing the custom title comes first because it enables the name field set on the next
        // line.
        dialog.framArticle->cxrbUseCustom->setChecked(true);
        dialog.framArticle->cxteDiaryName->setText(QStringLiteral("Daily notes"));
        dialog.framArticle->cxsedPreviewLine->setValue(5);
        dialog.framArticleEditorOptions->cxchkShowBookmark->setChecked(true);
        dialog.framArticleEditorOptions->cxcbArticleEditorFontSize->setCurrentText(
            QStringLiteral("20"));
        dialog.framCalendarSettings->cxchkHighlightDate->setChecked(false);
        dialog.framCalendarSettings->cxchkItalic->setChecked(false);
        // Only one of the two plug-ins is enabled on a fresh store, so selecting all of them is a
        // real change.
        dialog.framPluginOptions->miSelectAllClick();
    }

    // Members are destroyed in reverse order: the options go before the database they use, and the
    // directory goes last, once the database in it is released.
    QTemporaryDir dir_;
    QString path_;
    std::unique_ptr<TdmTavrickDB> database_;
    std::unique_ptr<TdmOptions> options_;
    TJovOptionPageContext context_;
    std::unique_ptr<TMessageWindow> mainWindow_;
    std::vector<std::pair<UINT, WPARAM>> mainMessages_;
    QStringList warnings_;
    int fontsApplied_ = 0;
};

TEST_F(OptionsDialogTest, PagesShowTheDefaultsOfAFreshStore) {
    const auto dialog = OpenDialog(0);
    const TframArticle& article = *dialog->framArticle;
    EXPECT_TRUE(article.cxrbUseSystemDateTime->isChecked());
    EXPECT_EQ(article.cxteDiaryName->text(), QStringLiteral("New Entry"));
    // The name can be edited only with the custom title, while the time option belongs to the
    // system date title, so one of the two is always disabled.
    EXPECT_FALSE(article.cxteDiaryName->isEnabled());
    EXPECT_TRUE(article.cxchkUseTime->isEnabled());
    EXPECT_EQ(article.cxsedPreviewLine->value(), 3);
    EXPECT_EQ(article.cxsedNumberCharacter->value(), 200);
    EXPECT_TRUE(article.cxchkSyncArticleDateWithTitle->isChecked());
    EXPECT_FALSE(article.cxchkUseTime->isChecked());
    // isHidden reports a group that was hidden on purpose. isVisible would be false for every
    // control here, because the dialog itself is never shown.
    EXPECT_TRUE(article.gboxDefaultName->isHidden());
    EXPECT_TRUE(article.gbDefaultEditor->isHidden());

    const TframArticleEditorOptions& editor = *dialog->framArticleEditorOptions;
    EXPECT_FALSE(editor.cxchkShowBookmark->isChecked());
    EXPECT_FALSE(editor.cxchkSingleClickLink->isChecked());  // "CTRLLINK" reads 1
    EXPECT_FALSE(editor.cxchkEmoticonAutoComplete->isChecked());

    const TframCalendarSettings& calendar = *dialog->framCalendarSettings;
    EXPECT_TRUE(calendar.cxchkHighlightDate->isChecked());
    EXPECT_TRUE(calendar.cxchkUnderline->isChecked());
    EXPECT_TRUE(calendar.cxchkItalic->isChecked());
    EXPECT_FALSE(calendar.cxchkSelectedUnderline->isChecked());
    EXPECT_FALSE(calendar.cxchkSelectedItalic->isChecked());
    EXPECT_FALSE(calendar.cxchkNoBackgroundImage->isChecked());
    // The background image is used: its colours are off.
    EXPECT_FALSE(calendar.BackgroundColor->isEnabled());
    EXPECT_FALSE(calendar.DateBackColor->isEnabled());
    EXPECT_TRUE(calendar.DateColor->isEnabled());

    // No list file: only the system's own plug-in is enabled.
    const auto plugins = dialog->framPluginOptions->Plugins();
    ASSERT_EQ(plugins.size(), 2u);
    for (const TJovPluginInfoRec& plugin : plugins)
        EXPECT_EQ(plugin.Enabled, plugin.DLL == QStringLiteral("Pimbrel.mtkx"))
            << plugin.DLL.toStdString();
}

TEST_F(OptionsDialogTest, TitleAndCalendarRulesFollowTheControls) {
    const auto dialog = OpenDialog(0);
    TframArticle& article = *dialog->framArticle;
    article.cxrbUseCustom->setChecked(true);
    EXPECT_TRUE(article.cxteDiaryName->isEnabled());
    EXPECT_FALSE(article.cxchkUseTime->isEnabled());
    EXPECT_FALSE(article.cxchkSyncArticleDateWithTitle->isEnabled());

    TframCalendarSettings& calendar = *dialog->framCalendarSettings;
    calendar.cxchkNoBackgroundImage->setChecked(true);
    EXPECT_TRUE(calendar.BackgroundColor->isEnabled());
    EXPECT_TRUE(calendar.HeaderColor->isEnabled());
    // This colour depends on two settings: the background image must be off and date highlighting
    // on. Clearing the highlight below disables it again, while BackgroundColor stays enabled.
    EXPECT_TRUE(calendar.DateBackColor->isEnabled());
    calendar.cxchkHighlightDate->setChecked(false);
    EXPECT_FALSE(calendar.DateColor->isEnabled());
    EXPECT_FALSE(calendar.cxchkUnderline->isEnabled());
    EXPECT_FALSE(calendar.DateBackColor->isEnabled());
    EXPECT_TRUE(calendar.BackgroundColor->isEnabled());
}

TEST_F(OptionsDialogTest, OkSavesEveryPageAndAnnouncesTheChanges) {
    // Created before the dialog saves, so it is among the open forms when the change is announced.
    TRecordingForm form;
    const auto dialog = OpenDialog(0);
    ChangeEveryPage(*dialog);
    dialog->acOk()->trigger();
    EXPECT_EQ(dialog->ModalResult(), mrOk);
    EXPECT_TRUE(warnings_.isEmpty());

    // Not const, because operator[] adds missing keys. An option that was never stored reads as an
    // empty string and fails its comparison.
    auto stored = StoredOptions();
    EXPECT_EQ(stored[QStringLiteral("DEF_ARTICLE_TITLE")], QStringLiteral("2"));
    EXPECT_EQ(stored[QStringLiteral("DIARYINITIAL")], QStringLiteral("Daily notes"));
    EXPECT_EQ(stored[QStringLiteral("ARPREVLINE")], QStringLiteral("5"));
    EXPECT_EQ(stored[QStringLiteral("SHOWBOOKMARK")], QStringLiteral("1"));
    EXPECT_EQ(stored[QStringLiteral("HIGHLIGHTDATE")], QStringLiteral("0"));
    // Underline stays checked and italic was cleared; this combination is stored as 1.
    EXPECT_EQ(stored[QStringLiteral("DATESTYLE")], QStringLiteral("1"));
    // Colours are stored as decimal text, so 0xD16180 reads 13721984. ChangeEveryPage does not
    // touch this one.
    EXPECT_EQ(stored[QStringLiteral("DAYSELECTEDBACKCOLOR")], QString::number(0xD16180));
    // The editor font goes to the ini file and not to the database, so it is read back from there.
    EXPECT_EQ(TJovFileDataUtilsAppOptions(context_.AppOptionsFile).GetArticleEditorFont().Size, 20);
    EXPECT_EQ(fontsApplied_, 1);

    // The form hears 2260; the main window gets 2330 at once and 2257 posted.
    ASSERT_EQ(form.Received.size(), 1u);
    EXPECT_EQ(form.Received[0], std::make_pair(WM_KIB_FORMS_ARTICLE_OPTIONS_CHANGED, WPARAM(0)));
    // Checked before any events are processed, so only the message sent directly may have arrived.
    // The posted one follows after processEvents.
    ASSERT_EQ(mainMessages_.size(), 1u);
    EXPECT_EQ(mainMessages_[0], std::make_pair(WM_KIB_MAIN_ARTICLE_OPTIONS_CHANGED, WPARAM(0)));
    QCoreApplication::processEvents();
    ASSERT_EQ(mainMessages_.size(), 2u);
    EXPECT_EQ(mainMessages_[1], std::make_pair(WM_KIB_MAIN_HIGHLIGHTDATE_CHANGED, WPARAM(0)));

    // A second dialog reads what the first saved.
    const auto again = OpenDialog(0);
    EXPECT_TRUE(again->framArticle->cxrbUseCustom->isChecked());
    EXPECT_EQ(again->framArticleEditorOptions->cxcbArticleEditorFontSize->currentText(),
              QStringLiteral("20"));
    for (const TJovPluginInfoRec& plugin : again->framPluginOptions->Plugins())
        EXPECT_TRUE(plugin.Enabled) << plugin.DLL.toStdString();
}

TEST_F(OptionsDialogTest, CancelWritesNothing) {
    const auto before = StoredOptions();
    const auto dialog = OpenDialog(0);
    // The comparison uses this snapshot and not the one taken earlier, because opening the dialog
    // may already add rows. Cancel must leave exactly this state.
    const auto loaded = StoredOptions();  // reads with defaults may add missing keys
    ChangeEveryPage(*dialog);
    dialog->acCancel()->trigger();
    EXPECT_EQ(dialog->ModalResult(), mrCancel);
    EXPECT_EQ(StoredOptions(), loaded);
    EXPECT_FALSE(QFile::exists(context_.PluginListFile));
    EXPECT_FALSE(QFile::exists(context_.AppOptionsFile));
    EXPECT_TRUE(mainMessages_.empty());
    // Opening may add options but must not lose any.
    EXPECT_GE(loaded.size(), before.size());
}

TEST_F(OptionsDialogTest, ARefusedFontSizeSavesNoPage) {
    // Sizes are given as text because the test types them into editable combo boxes.
    struct TCase {
        const char* name;
        const char* articleSize;
        const char* sourceSize;
        bool accepted;
    };
    // The values sit on both sides of the limits: 0 and 1639 are just outside, 1 and 1638 are the
    // ends of the range. The accepted case must stay last, because its save sends messages and
    // mainMessages_ is not cleared between cases.
    const TCase cases[] = {
        {"article size zero", "0", "10", false},
        {"article size 1639", "1639", "10", false},
        {"hidden source size zero", "10", "0", false},
        {"sizes 1 and 1638", "1", "1638", true},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        warnings_.clear();
        // Opens on the plug-in page, so finding the editor page focused later proves that the
        // refusal moved there.
        const auto dialog = OpenDialog(19);
        const auto loaded = StoredOptions();
        ChangeEveryPage(*dialog);
        dialog->framArticleEditorOptions->cxcbArticleEditorFontSize->setCurrentText(
            QString::fromLatin1(c.articleSize));
        dialog->framArticleEditorOptions->cxcbDefaultSize->setCurrentText(
            QString::fromLatin1(c.sourceSize));
        dialog->acOk()->trigger();
        if (c.accepted) {
            EXPECT_EQ(dialog->ModalResult(), mrOk);
            EXPECT_TRUE(warnings_.isEmpty());
            QFile::remove(context_.PluginListFile);
            continue;
        }
        // The dialog has not been closed, so the user can correct the size. The unchanged store
        // and the missing list file below show that sizes are checked before any page is saved.
        EXPECT_EQ(dialog->ModalResult(), mrNone);
        EXPECT_EQ(warnings_, QStringList{QStringLiteral("The number must be between 1 and 1638.")});
        EXPECT_EQ(dialog->FocusedPageId(), kOptionPageEditor);
        EXPECT_EQ(dialog->HeadingText(), QStringLiteral("Editor"));
        EXPECT_EQ(StoredOptions(), loaded);
        EXPECT_FALSE(QFile::exists(context_.PluginListFile));
        EXPECT_TRUE(mainMessages_.empty());
    }
}

TEST_F(OptionsDialogTest, OpensOnTheRequestedPage) {
    struct TCase {
        int id;
        int focused;
        const char* heading;
        const char* sheet;
    };
    // Each case gives the requested id, the id that ends up focused, the heading and the sheet. 6
    // and 14 are not pages and fall back to 0, "General".
    for (const TCase& c :
         {TCase{6, 0, "General", "cxtsGeneral"}, TCase{14, 0, "General", "cxtsGeneral"},
          TCase{4, 4, "Editor", "cxtsArticleEditor"}, TCase{19, 19, "Plugin", "cxtsPlugin"},
          TCase{1, 1, "Pennolo", "cxtsDatabase"}}) {
        SCOPED_TRACE(c.id);
        const auto dialog = OpenDialog(c.id);
        EXPECT_EQ(dialog->FocusedPageId(), c.focused);
        EXPECT_EQ(dialog->HeadingText(), QString::fromLatin1(c.heading));
        EXPECT_EQ(dialog->cxpcOptions->currentWidget()->objectName(), QString::fromLatin1(c.sheet));
        // The third branch is expanded and the first column hidden whichever page was asked for.
        EXPECT_TRUE(dialog->cxtlOptions->topLevelItem(2)->isExpanded());
        EXPECT_TRUE(dialog->cxtlOptions->isColumnHidden(0));
    }
}

TEST_F(OptionsDialogTest, EditorFontsAreWrittenOnlyWhenChanged) {
    {
        const auto dialog = OpenDialog(4);
        dialog->acOk()->trigger();
        // Pressing OK without touching an editor font must not apply one.
        EXPECT_EQ(fontsApplied_, 0);
    }
    {
        const auto dialog = OpenDialog(4);
        // Emptied and left: the loaded size comes back.
        QComboBox* size = dialog->framArticleEditorOptions->cxcbArticleEditorFontSize;
        const QString loaded = size->currentText();
        size->setCurrentText(QStringLiteral("  "));
        // Setting the text from code does not emit this signal, so it is emitted by hand to act as
        // the user leaving the field.
        emit size->lineEdit()->editingFinished();
        EXPECT_EQ(size->currentText(), loaded);
        // Letters do not get in.
        int pos = 0;
        QString typed = QStringLiteral("1a");
        // Invalid, unlike Intermediate, means the keystroke itself is rejected.
        EXPECT_EQ(size->validator()->validate(typed, pos), QValidator::Invalid);
        dialog->framArticleEditorOptions->ArticleEditorColor->SetSelectedColor(QColor(1, 2, 3));
        dialog->acOk()->trigger();
        // The size is back at its loaded value, so the colour alone accounts for this one call.
        EXPECT_EQ(fontsApplied_, 1);
    }
    // Red is in the lowest byte: QColor(1, 2, 3) gives 1 + 2 * 256 + 3 * 65536, which is 0x030201.
    EXPECT_EQ(TJovFileDataUtilsAppOptions(context_.AppOptionsFile).GetArticleEditorFont().Color,
              0x030201);
}

TEST_F(OptionsDialogTest, ScreenshotsOfEveryPage) {
    // Pictures are written only when this variable names a folder; otherwise the test reports
    // itself as skipped.
    const QByteArray folder = qgetenv("TARNWICK_SHOTS_DIR");
    if (folder.isEmpty())
        GTEST_SKIP() << "TARNWICK_SHOTS_DIR not set";
    const auto dialog = OpenDialog(0);
    dialog->show();
    for (int id : {0, 1, 2, 4, 15, 19}) {
        dialog->FocusPage(id);
        // Lets the page change be laid out and painted before the picture is taken. Page 4, for
        // example, goes to options-4.png.
        QCoreApplication::processEvents();
        EXPECT_TRUE(dialog->grab().save(
            QStringLiteral("%1/options-%2.png").arg(QString::fromLocal8Bit(folder)).arg(id)));
    }
    dialog->hide();
}

}  // namespace

namespace {

// Needs neither a database nor a dialog: the page is built on a context with just two paths. The
// plug-in folder is never created, so reading and writing the list cannot depend on the plug-in
// files being there.
class PluginListTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetProgramState();
        EnsureWidgetTestApp();
        TDatabaseTestStore::LoadLibraries();
        context_.PluginListFile = dir_.filePath(QStringLiteral("PluginSettings.dat"));
        context_.PluginFolder = dir_.filePath(QStringLiteral("Plugin"));
        page_ = std::make_unique<TframPluginOptions>(context_);
    }

    QStringList ReadBack() const {
        QStringList list;
        page_->ReadEnabledList(list);
        return list;
    }

    // Replaces the whole file. It is opened without text mode, so the line ends given by the
    // caller are written unchanged.
    void WriteLine(const QByteArray& line) const {
        QFile file(context_.PluginListFile);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(line);
    }

    QTemporaryDir dir_;
    TJovOptionPageContext context_;
    std::unique_ptr<TframPluginOptions> page_;
};

TEST_F(PluginListTest, EnabledListRoundTripsThroughOneEncipheredLine) {
    // A missing file means the default plug-in, which is different from a stored empty list: that
    // one enables nothing, as the end of this test shows.
    EXPECT_EQ(ReadBack(), QStringList{QStringLiteral("Pimbrel.mtkx")});  // no file yet

    page_->WriteEnabledList({QStringLiteral("Pimbrel.mtkx"), QStringLiteral("Photo Frame.mtkx"),
                             QStringLiteral("Zeta.mtkx")});
    QFile file(context_.PluginListFile);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = file.readAll().split('\n');
    // Splitting "text\r\n" at the line feed gives the text and an empty rest, hence two parts. The
    // carriage return left on the first part is trimmed before deciphering.
    ASSERT_EQ(lines.size(), 2);  // one line and its end
    EXPECT_FALSE(lines[0].contains("Pimbrel"));
    // Names are joined with "|", and a name that contains a blank is put in quotes.
    EXPECT_EQ(DecipherPluginList(QString::fromUtf8(lines[0]).trimmed()),
              QStringLiteral("Pimbrel.mtkx|\"Photo Frame.mtkx\"|Zeta.mtkx"));
    EXPECT_EQ(ReadBack(),
              (QStringList{QStringLiteral("Pimbrel.mtkx"), QStringLiteral("Photo Frame.mtkx"),
                           QStringLiteral("Zeta.mtkx")}));

    page_->WriteEnabledList({});
    // Reopened so that reading starts at the beginning of the newly written file.
    file.close();
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(DecipherPluginList(QString::fromUtf8(file.readLine()).trimmed()), QString());
    EXPECT_TRUE(ReadBack().isEmpty());
}

TEST_F(PluginListTest, NamesWithPathPartsAreRefused) {
    // Covers parent steps, an absolute path, both kinds of slash, a bare ".." and a drive prefix.
    // A refused name is dropped by itself: "Last.mtkx" comes after all of them and is still read.
    const QString stored = QStringLiteral(
        "Good.mtkx|../../bin/evil.mtkx|/tmp/abs.mtkx|..\\win.mtkx|sub/"
        "x.mtkx|..|c:x.mtkx|Last.mtkx");
    // The second line is plain text and must not matter, because only the first line holds the
    // list.
    WriteLine(EncipherPluginList(stored).toUtf8() + "\r\nignored second line\r\n");
    EXPECT_EQ(ReadBack(), (QStringList{QStringLiteral("Good.mtkx"), QStringLiteral("Last.mtkx")}));

    // Nor are they written.
    page_->WriteEnabledList({QStringLiteral("../evil.mtkx"), QStringLiteral("Fine.mtkx")});
    // The refused name is left out while the rest of the list is still written.
    EXPECT_EQ(ReadBack(), QStringList{QStringLiteral("Fine.mtkx")});
}

TEST_F(PluginListTest, ALineThatDoesNotDecipherEnablesNothing) {
    // The file exists but cannot be deciphered. The result is an empty list and not the default
    // used when there is no file.
    WriteLine("not a cipher text\r\n");
    EXPECT_TRUE(ReadBack().isEmpty());
}

}  // namespace
