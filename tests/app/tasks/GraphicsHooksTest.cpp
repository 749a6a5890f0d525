/*
 * Runs the task manager's two picture hooks, the conversion of a verification picture and the
 * layout of a text picture, against the real picture library. The fixture loads the libraries,
 * binds only the photo editor to a real getter and builds the module on that. Each test then
 * writes its input into a temporary directory, calls one hook and reads the result back with
 * QImage, so the check does not depend on the library's own reader.
 */
#include "EskrowIntf.h"
#include "KibLibraryGetters.h"
#include "KibLibraryLoader.h"
#include "KibRoTaskManager.h"
#include "NoLibraryBinders.h"
#include "TestProgramState.h"
#include "VeyGraphicsIntf.h"
#include "program_state/TestWidgetApp.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QTemporaryDir>

namespace {

// The module's picture hooks on the real picture library.
class GraphicsHooksTest : public ::testing::Test {
protected:
    void SetUp() override {
        EnsureWidgetTestApp();
        ResetProgramState();
        (void)LoadServiceLibrary(QStringLiteral("Brackel.dll"));
        (void)LoadServiceLibrary(QStringLiteral("Eskrow.dll"));
        // Starts from binders without libraries and replaces a single one, so the other services
        // stay out of these tests.
        TKibRoTaskBinders binders = NoLibraryBinders();
        binders.PhotoEditorTask = [](IPtr<IEskrow>& r) { GetPhotoEditorTask(r); };
        module_ = std::make_unique<TdmRoTaskManager>(binders);
        ASSERT_NE(module_->Graphics(), nullptr);
    }
    void TearDown() override {
        // The module goes before the libraries are freed, because it may still hold objects whose
        // code lives in them.
        module_.reset();
        ResetProgramState();
        FreeServiceLibraries();
    }

    QTemporaryDir dir_;
    std::unique_ptr<TdmRoTaskManager> module_;
};

// A verification picture comes back as a new PNG; one that is no picture
// raises, which the verification handler answers as failed.
TEST_F(GraphicsHooksTest, VerificationPicturesAreConverted) {
    const QString bmp = dir_.filePath(QStringLiteral("code.bmp"));
    QImage image(40, 20, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    ASSERT_TRUE(image.save(bmp, "BMP"));
    const QString shown = module_->ConvertVerifyPicture(bmp);
    // The source picture must not be overwritten in place.
    EXPECT_NE(shown, bmp);
    QImage read;
    EXPECT_TRUE(read.load(shown, "PNG"));
    EXPECT_EQ(read.size(), image.size());
    // The converted picture is removed here by its user.
    QFile::remove(shown);

    const QString junk = dir_.filePath(QStringLiteral("code.png"));
    QFile file(junk);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The name ends in .png but the bytes are text, so the hook has to judge the content.
    file.write("not a picture");
    file.close();
    EXPECT_ANY_THROW((void)module_->ConvertVerifyPicture(junk));
}

// A status's text is laid out into one PNG with the rendered content.
TEST_F(GraphicsHooksTest, TextPicturesAreLaidOut) {
    const QString rendered = dir_.filePath(QStringLiteral("content.png"));
    QImage content(120, 60, QImage::Format_RGB32);
    content.fill(Qt::yellow);
    ASSERT_TRUE(content.save(rendered, "PNG"));
    QByteArray picture;
    uint8_t format = 0;
    ASSERT_TRUE(
        module_->RenderTextImage(QStringLiteral("A long status"), rendered, picture, format));
    EXPECT_EQ(format, 2);
    QImage laidOut;
    ASSERT_TRUE(laidOut.loadFromData(picture, "PNG"));
    // The rendered content is 60 pixels high, so a result lower than that would have cut or shrunk
    // it.
    EXPECT_GE(laidOut.height(), content.height());
}

}  // namespace
