// A user writes an entry, opens Insert Picture's "From Photo Tag", adds a
// photo under a new tag on the fly, inserts it, saves and shares the entry to
// the WordPress peer: the post shows the photo from the blog's uploads.

#include "DataSet.h"
#include "JourneyHarness.h"
#include "KibDataAddPhoto.h"
#include "KibLibDlg.h"
#include "KibRichTextEditor.h"
#include "KibWizardAddPhoto.h"
#include "KibWizardInsertAlbumPicture.h"
#include "PhotoJourneySupport.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

using namespace journey;

namespace {

// googletest runs TearDown even when SetUp skips or fails, so what is called there must also work
// when the journey never began.
class InsertPhotoJourney : public ::testing::Test {
protected:
    void SetUp() override {
        if (!ProgramStarted())
            GTEST_SKIP()
                << "no WordPress peer (TARNWICK_WORDPRESS_PEER): the program did not start";
        ASSERT_GT(AdminBlog(), 0);
        // Answers and messages are kept outside the fixture, so those of an earlier journey are
        // dropped before this one reads any.
        SetMessageAnswers({});
        ClearMessages();
    }
    void TearDown() override {
        // The chooser is static and holds the path of a file in the test's temporary folder, so it
        // is taken back before another journey can use it.
        TfrmKibWizardAddPhoto::SetPictureChooser({});
        CloseEditors();
    }
};

// The add-photo wizard from the insert wizard's "Add Photo": one picture
// under a new tag "Pier".
void AddPhotoOnTheFly(TfrmKibWizardInsertAlbumPicture& insert, bool& added) {
    // Set up before the click at the end, which opens the wizard on top of the insert wizard. That
    // click is followed by a check without a wait, so it has to return only after this wizard is
    // closed.
    TModalAnswer wizard(Named(QStringLiteral("frmKibWizardAddPhoto")), [&](QWidget& window) {
        auto& w = static_cast<TfrmKibWizardAddPhoto&>(window);
        w.acNext()->trigger();
        // Browse asks the chooser the test has set, so no file dialog opens.
        Click(w.btnBrowse);
        w.acNext()->trigger();
        w.acNext()->trigger();
        // A third window on top of the other two; its answer too has to exist before the button
        // that opens it is clicked.
        TModalAnswer name(Named(QStringLiteral("frmKibDlgRename")), [](QWidget& dialog) {
            Type(Find<QLineEdit>(QStringLiteral("cxedNewName"), &dialog), QStringLiteral("Pier"));
            Click(Find<QPushButton>(QStringLiteral("btnOk"), &dialog));
        });
        Click(w.btnAddTag);
        Shot(QStringLiteral("insertphoto-addphoto-tags"), &w);
        w.acNext()->trigger();
        // Stays false when the work is not over within 60 seconds. The wizard is cancelled either
        // way, so it cannot stay open over the insert wizard.
        added = WaitFor([&] { return !w.Data().IsBusy(); }, std::chrono::seconds(60));
        w.acCancel()->trigger();
    });
    Click(insert.btnAddPhoto);
    EXPECT_TRUE(wizard.Answered());
}

// The picture is followed from a local file through the program's photo store and the editor into
// the post, and at last compared as the blog serves it.
TEST_F(InsertPhotoJourney, APhotoAddedUnderATagIsInsertedAndTheBlogPostShowsIt) {
    QTemporaryDir files;
    // The size of 400 by 300 is what the served picture is compared with; pixels would not do,
    // since JPEG changes them.
    QImage image(400, 300, QImage::Format_RGB32);
    image.fill(QColor(30, 120, 200));
    // The name has spaces, so the path and the upload have to cope with them.
    const QString picture = QDir(files.path()).filePath(QStringLiteral("pier at dusk.jpg"));
    ASSERT_TRUE(image.save(picture, "JPG"));
    TfrmKibWizardAddPhoto::SetPictureChooser([picture](QWidget*) { return QStringList{picture}; });

    ASSERT_TRUE(ShowEntries());
    TfrmKibRichTextEditor* window = NewEditorAfter([] {
        EXPECT_TRUE(RunCommand(QStringLiteral("acNewArticleHTMLEditor"))) << "no HTML Editor";
    });
    ASSERT_NE(window, nullptr);
    // The job and the post are both looked up by title later, so it must not match an entry of an
    // earlier run.
    const QString title = UniqueTitle(QStringLiteral("Pier photo"));
    window->TitleBox()->selectAll();
    Type(window->TitleBox(), title);
    QWidget* view = DesignView(window);
    ASSERT_NE(view, nullptr) << "no design view";
    // Clicks and keys go to the focus proxy, the widget that takes the input for the design view.
    Click(view->focusProxy());
    Type(view->focusProxy(), QStringLiteral("At the pier: "));
    QTest::qWait(1000);  // the page takes the typing

    bool added = false;
    bool inserted = false;
    // The flags are declared before this answer because an ASSERT inside only leaves the lambda;
    // the test itself reads them afterwards to decide whether to go on.
    TModalAnswer insert(Named(QStringLiteral("frmKibWizardInsertAlbumPicture")),
                        [&](QWidget& shown) {
                            auto& w = static_cast<TfrmKibWizardInsertAlbumPicture&>(shown);
                            Shot(QStringLiteral("insertphoto-tags"), &w);
                            // Nothing lies before the tag page, so Back has to be off.
                            EXPECT_FALSE(w.acBack()->isEnabled());
                            AddPhotoOnTheFly(w, added);
                            // The drop-down's new tag chosen.
                            Click(w.btnChooser);
                            const QList<QTreeWidgetItem*> pier = w.tvChooser->findItems(
                                QStringLiteral("Pier"), Qt::MatchExactly | Qt::MatchRecursive);
                            // No match means the drop-down was not filled again after the other
                            // wizard closed; two would mean the tag was stored twice.
                            ASSERT_EQ(pier.size(), 1) << "the new tag is not in the drop-down";
                            w.tvChooser->setCurrentItem(pier.first());
                            Shot(QStringLiteral("insertphoto-chooser"), &w);
                            // Choosing the item from code does not close the drop-down as a click
                            // would be expected to, so its window is hidden by hand.
                            w.tvChooser->window()->hide();
                            ASSERT_EQ(w.cxgPhotos->model()->rowCount(), 1);
                            Shot(QStringLiteral("insertphoto-card"), &w);
                            // Read before the button is triggered: with the one photo there, Next
                            // must already stand for inserting.
                            inserted = w.acNext()->text() == QStringLiteral("&Insert");
                            w.acNext()->trigger();
                        });
    QAction* fromTag = window->findChild<QAction*>(QStringLiteral("miPictureMode5"));
    ASSERT_NE(fromTag, nullptr);
    ASSERT_TRUE(fromTag->isVisible());
    fromTag->trigger();
    // Checked without a wait, so the action has to come back only after the insert wizard is
    // closed.
    ASSERT_TRUE(insert.Answered());
    ASSERT_TRUE(added);
    ASSERT_TRUE(inserted);
    // Task() may still be null, so it is tested first on every poll.
    ASSERT_TRUE(WaitFor([window] { return window->Task() && window->Task()->HasPictures(); },
                        std::chrono::seconds(20)))
        << "the entry shows no picture";
    QTest::qWait(1000);  // the page takes the picture
    Shot(QStringLiteral("insertphoto-in-editor"), window);

    // Saved first and shared afterwards; the share runs as a job, which is waited for by its title
    // and whose failure text is shown on a timeout.
    ASSERT_TRUE(Save(*window));
    ASSERT_TRUE(Share(*window, {{AdminBlog()}, {}, {}}));
    ASSERT_TRUE(JobDone(title, std::chrono::seconds(150))) << JobFailure(title).toStdString();
    const QString content = PostColumn(QStringLiteral("post_content"), title);
    QString src;
    // The helper reports through fatal failures, which end only the helper. This macro passes them
    // on, so an empty address is not used below.
    ASSERT_NO_FATAL_FAILURE(FirstPictureSource(content, src));
    // The address must lie under the blog's own uploads; a link to the local file would show
    // nothing to the blog's readers.
    EXPECT_TRUE(src.startsWith(Peer().Value("WP_URL") + QStringLiteral("/wp-content/uploads/")))
        << src.toStdString();
    const QByteArray served = HttpGet(src);
    // A JPEG begins with these two bytes, so an error page served under the address fails here.
    EXPECT_TRUE(served.startsWith("\xFF\xD8")) << src.toStdString();
    // The full size proves that the picture itself was uploaded and not a reduced one.
    EXPECT_EQ(QImage::fromData(served).size(), image.size());
    EXPECT_TRUE(MessagesShown().contains(QStringLiteral("1 photos have been successfully added.")))
        << MessagesShown().join(u'|').toStdString();
}

}  // namespace
