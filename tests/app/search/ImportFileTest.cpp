/*
 * Runs the file import wizard from choosing files to the result page, with the real import work
 * replaced by steps that record their calls. The usual path is AddFile or AddFromBox, one GoNext
 * to the tags page, a second GoNext to start the import, then pumping events until Importing()
 * turns false. Only after that are statuses, counts and button texts compared. The tests cover
 * refused files, failing files, cancelling midway, an exception outside any file, and the two
 * modes chosen through Prepare.
 */
#include "Exception.h"
#include "KibLibDlg.h"
#include "KibWizardImportFile.h"
#include "TestWait.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QThread>

namespace {

// Widgets need an application object, and a process may have only one, so the first test to get
// here creates it and it is left alive for the rest of the run.
void EnsureWidgetsApp() {
    if (QCoreApplication::instance())
        return;
    // QApplication keeps a reference to argc and uses argv for its whole life, so these must be
    // static rather than locals.
    static int argc = 1;
    static char name[] = "test";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv);
}

// Import steps that remember what they were given; a file whose name holds
// "bad" fails.
struct TRecordingSteps {
    // imported and tags grow together, so the same index in both belongs to one file, failed files
    // included.
    QStringList imported;
    QList<TVeyTagInfoArray> tags;
    bool onUiThread = true;
    std::function<void(const QString&)> during;

    // The returned callbacks hold a pointer to this object, so it must outlive the wizard; the
    // tests declare it first for that reason.
    TKibImportSteps Steps() {
        TKibImportSteps steps;
        // Combined with &= so that a single call from another thread leaves the flag false for
        // good.
        steps.NewDocument = [this](uint8_t) {
            onUiThread &= qApp->thread() == QThread::currentThread();
        };
        steps.ImportOne = [this](const TKibImportFileRec& file, const TVeyTagInfoArray& given,
                                 QString& error, TJovArticleInfoRec& saved) {
            onUiThread &= qApp->thread() == QThread::currentThread();
            const QString name = QFileInfo(file.FilePath).fileName();
            imported.append(name);
            tags.append(given);
            // Runs after the file is recorded but before its outcome is returned, so a cancel made
            // here arrives while that file is still in progress.
            if (during)
                during(name);
            if (name.contains(u"bad")) {
                error = QStringLiteral("cannot read");
                return false;
            }
            // The id is the file's position counting failures too: with one.txt, bad.rtf and
            // three.html, the last one gets 3.
            saved.ArticleId = static_cast<int32_t>(imported.size());
            return true;
        };
        return steps;
    }
};

class ImportFile : public ::testing::Test {
protected:
    void SetUp() override {
        EnsureWidgetsApp();
        // Message requests are recorded and given a default answer. The hook captures the fixture,
        // so TearDown has to remove it before the fixture goes away.
        SetKibMessageAnswerHook([this](const TKibMessageRequest& request) {
            messages_.append(request.Text);
            return TKibMessageAnswer{};
        });
    }
    void TearDown() override { SetKibMessageAnswerHook({}); }

    // Calling this twice with one name rewrites the same file and returns the same path, which is
    // how the duplicate case below is made.
    QString Make(const QString& name) {
        const QString path = dir_.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("text");
        return path;
    }

    // The unique_ptr owns the wizard, so freeing on close is switched off; otherwise closing it
    // would lead to a second delete.
    std::unique_ptr<TfrmKibWizardImportFile> NewWizard(TRecordingSteps& steps) {
        auto wizard = std::make_unique<TfrmKibWizardImportFile>(steps.Steps(), nullptr);
        wizard->SetFreeOnClose(false);
        wizard->Prepare(false);
        return wizard;
    }

    QStringList Statuses(TfrmKibWizardImportFile& wizard) {
        QStringList texts;
        TClientDataSet& files = wizard.Files();
        for (int row = 0; row < files.RecordCount(); ++row)
            texts.append(
                files.ValueAt(row, files.FieldIndex(QStringLiteral("ErrorMessage"))).toString());
        return texts;
    }

    // Events must be pumped while waiting: the import steps run on the UI thread, so blocking it
    // would keep the import from advancing.
    static bool WaitForResult(TfrmKibWizardImportFile& wizard) {
        return ProcessEventsUntil([&] { return !wizard.Importing(); });
    }

    QTemporaryDir dir_;
    QStringList messages_;
};

TEST_F(ImportFile, TheListTakesSupportedFilesOnceByAnyCaseOfExtension) {
    struct Case {
        const char* name;
        uint8_t type;
    };
    // Type 0 means unsupported. "f.text" shows that the whole extension has to match, and "g" that
    // a name without one is refused.
    const Case cases[] = {{"a.txt", kImportFileText},
                          {"b.rtf", kImportFileRtf},
                          {"c.htm", kImportFileHtml},
                          {"d.HTML", kImportFileHtml},
                          {"e.jebdoc", kImportFileJebdoc},
                          {"f.text", 0},
                          {"g", 0}};
    for (const Case& c : cases)
        EXPECT_EQ(ImportFileTypeOf(QString::fromLatin1(c.name)), c.type) << c.name;

    TRecordingSteps steps;
    auto wizard = NewWizard(steps);
    QLineEdit* box = wizard->FileNameBox();
    // The second a.txt adds no row and raises no message, yet the box is still cleared. The blanks
    // around each path show that it is trimmed before use.
    for (const char* name : {"a.txt", "d.HTML", "a.txt"}) {
        box->setText(" " + Make(QString::fromLatin1(name)) + " ");
        wizard->AddFromBox();
        EXPECT_TRUE(box->text().isEmpty());
    }
    // The two refusals differ: f.text exists but has an unsupported type, while missing.txt has a
    // supported type but no file behind it.
    box->setText(Make(QStringLiteral("f.text")));
    wizard->AddFromBox();
    box->setText(dir_.filePath(QStringLiteral("missing.txt")));
    wizard->AddFromBox();
    EXPECT_EQ(messages_,
              QStringList({"This is file type is not supported.", "The file path is invalid."}));
    EXPECT_EQ(wizard->Files().RecordCount(), 2);
    EXPECT_EQ(Statuses(*wizard), QStringList({"Waiting...", "Waiting..."}));
}

TEST_F(ImportFile, EveryFileBecomesAnArticleWithTheSameTagsOnTheUiThread) {
    TRecordingSteps steps;
    auto wizard = NewWizard(steps);
    for (const char* name : {"one.txt", "bad.rtf", "three.html"})
        ASSERT_TRUE(wizard->AddFile(Make(QString::fromLatin1(name))));
    const TVeyTagInfoArray tags = {{QStringLiteral("trip"), 15}, {QStringLiteral("sea"), 15}};
    wizard->SetImportTags(tags);
    wizard->GoNext();
    EXPECT_EQ(wizard->cxpcWizardPage()->currentIndex(), TfrmKibWizardImportFile::pgTags);
    wizard->GoNext();
    EXPECT_TRUE(wizard->Importing());
    ASSERT_TRUE(WaitForResult(*wizard));

    EXPECT_EQ(steps.imported, QStringList({"one.txt", "bad.rtf", "three.html"}));
    EXPECT_TRUE(steps.onUiThread);
    // The failed file is included, since the tags are recorded before the step decides its
    // outcome.
    for (const TVeyTagInfoArray& given : steps.tags) {
        ASSERT_EQ(given.size(), 2);
        EXPECT_EQ(given[0].Name, "trip");
        EXPECT_EQ(given[1].Name, "sea");
    }
    EXPECT_EQ(Statuses(*wizard), QStringList({"Successful", "Failed: cannot read", "Successful"}));
    EXPECT_EQ(wizard->Counts().Succeeded, 2);
    EXPECT_EQ(wizard->Counts().Failed, 1);
    EXPECT_EQ(wizard->Counts().Aborted, 0);
    EXPECT_EQ(wizard->cxpcWizardPage()->currentIndex(), TfrmKibWizardImportFile::pgResult);
    EXPECT_EQ(wizard->CountLabel(kImportSucceeded)->text(), "2");
    EXPECT_EQ(wizard->acCancel()->text(), "&Close");
    // Progress counts finished files whatever their outcome, so the failed one is part of the
    // three.
    EXPECT_EQ(wizard->ProgressLabel()->text(), "3 of 3");
}

TEST_F(ImportFile, CancelAbortsTheFilesNotStartedYet) {
    struct Case {
        const char* cancelDuring;
        QStringList statuses;
        int succeeded, aborted;
    };
    // The file in progress always finishes. Cancelling during 1.txt gives one success and two
    // aborted; cancelling during 3.txt finds nothing left to abort, so all three succeed.
    const Case cases[] = {
        {"1.txt", {"Successful", "Aborted", "Aborted"}, 1, 2},
        {"3.txt", {"Successful", "Successful", "Successful"}, 3, 0},  // the last one
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cancelDuring);
        TRecordingSteps steps;
        auto wizard = NewWizard(steps);
        for (const char* name : {"1.txt", "2.txt", "3.txt"})
            ASSERT_TRUE(wizard->AddFile(Make(QString::fromLatin1(name))));
        // Can be set after the wizard is built, because the step looks up this member on each
        // call. The aborted count also picks the way to cancel: closing the window in the first
        // case, the cancel action in the second.
        steps.during = [&](const QString& name) {
            if (name != QString::fromLatin1(c.cancelDuring))
                return;
            // Closing while importing cancels and keeps the wizard.
            if (c.aborted > 0)
                EXPECT_FALSE(wizard->close());
            else
                wizard->acCancel()->trigger();
        };
        wizard->GoNext();
        wizard->GoNext();
        ASSERT_TRUE(WaitForResult(*wizard));
        EXPECT_EQ(Statuses(*wizard), c.statuses);
        EXPECT_EQ(wizard->Counts().Succeeded, c.succeeded);
        EXPECT_EQ(wizard->Counts().Aborted, c.aborted);
        EXPECT_EQ(wizard->ProgressLabel()->text(), "3 of 3");
    }
}

TEST_F(ImportFile, AnErrorOutsideAFileStaysOnTheProgressPageAndLetsTheUserClose) {
    TRecordingSteps recording;
    TKibImportSteps steps = recording.Steps();
    // Replaces only this step in the copied set, so the exception comes before any file is handed
    // to ImportOne and the recording stays empty.
    steps.NewDocument = [](uint8_t) { throw Exception(QStringLiteral("no editor")); };
    auto wizard = std::make_unique<TfrmKibWizardImportFile>(steps, nullptr);
    wizard->SetFreeOnClose(false);
    wizard->Prepare(true);
    ASSERT_TRUE(wizard->AddFile(Make(QStringLiteral("x.txt"))));
    wizard->GoNext();
    wizard->GoNext();
    ASSERT_TRUE(WaitForResult(*wizard));
    // The end of the import and the end of its thread are waited for separately, so the thread is
    // finished before the wizard is closed below.
    ASSERT_TRUE(wizard->Thread()->WaitForEnd(int(kTestWaitLimit.count())));
    EXPECT_EQ(wizard->cxpcWizardPage()->currentIndex(), TfrmKibWizardImportFile::pgProgress);
    EXPECT_EQ(wizard->ProgressLabel()->text(), "no editor");
    EXPECT_TRUE(recording.imported.isEmpty());
    EXPECT_TRUE(wizard->acCancel()->isEnabled());
    // Prepare(true) would name this button "&Continue" after a normal import; after an error it
    // reads "&Close" instead.
    EXPECT_EQ(wizard->acCancel()->text(), "&Close");
    EXPECT_TRUE(wizard->close());
}

// Writes pictures of the wizard for a look under a real display.
TEST_F(ImportFile, Screenshots) {
    const QByteArray folder = qgetenv("TARNWICK_SCREENSHOTS");
    if (folder.isEmpty())
        GTEST_SKIP() << "TARNWICK_SCREENSHOTS not set";
    TRecordingSteps steps;
    auto wizard = NewWizard(steps);
    for (const char* name : {"diary.txt", "bad.rtf", "page.html"})
        ASSERT_TRUE(wizard->AddFile(Make(QString::fromLatin1(name))));
    wizard->show();
    // The condition is never true, so this simply pumps events for 300 ms to let the window be
    // laid out and painted before the grab.
    ProcessEventsUntil([] { return false; }, std::chrono::milliseconds(300));
    wizard->grab().save(QString::fromLocal8Bit(folder) + "/import-list.png");
    wizard->GoNext();
    wizard->GoNext();
    ASSERT_TRUE(WaitForResult(*wizard));
    ProcessEventsUntil([] { return false; }, std::chrono::milliseconds(300));
    wizard->grab().save(QString::fromLocal8Bit(folder) + "/import-result.png");
}

TEST_F(ImportFile, ContinueModeNamesTheLastButtonContinue) {
    TRecordingSteps steps;
    auto wizard = std::make_unique<TfrmKibWizardImportFile>(steps.Steps(), nullptr);
    wizard->SetFreeOnClose(false);
    // The argument selects continue mode; the same finished import after Prepare(false) ends with
    // "&Close".
    wizard->Prepare(true);
    ASSERT_TRUE(wizard->AddFile(Make(QStringLiteral("x.txt"))));
    wizard->GoNext();
    wizard->GoNext();
    ASSERT_TRUE(WaitForResult(*wizard));
    EXPECT_EQ(wizard->acCancel()->text(), "&Continue");
}

}  // namespace
