// The wizards that name a picture of the large list show it in their header.
#include "KibDataImages.h"
#include "KibLibraryLoader.h"
#include "KibPhotoModules.h"
#include "KibWizardInsertVideo.h"
#include "KibWizardOnlineStorage.h"
#include "KibWizardPrintSetup.h"
#include "KibWizardUploadPhoto.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QLabel>
#include <functional>
#include <memory>

namespace {

QImage Argb(const QImage& image) {
    return image.convertToFormat(QImage::Format_ARGB32);
}

TEST(WizardHeaderPictures, EachWizardShowsItsPictureOfTheLargeList) {
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        GTEST_SKIP() << "needs the widget application of this program";
    (void)LoadServiceLibrary(QStringLiteral("Harrowin.dll"));
    SetdmImages(std::make_unique<TdmImages>());
    const struct {
        const char* Name;
        int Picture;
        std::function<std::unique_ptr<TfrmJovWizard>()> Make;
    } wizards[] = {
        {"insert video", 89, [] { return std::make_unique<TfrmKibWizardInsertVideo>(); }},
        {"print", 58, [] { return std::make_unique<TfrmKibWizardPrintSetup>(); }},
        {"share photo", 17, [] { return std::make_unique<TfrmKibWizardUploadPhoto>(KibProgramPhotoModules()); }},
        {"online storage", 12, [] { return std::make_unique<TfrmKibWizardOnlineStorage>(); }},
    };
    for (const auto& w : wizards) {
        SCOPED_TRACE(w.Name);
        const QImage expected = Argb(dmImages()->cximgl32x32.Image(w.Picture));
        ASSERT_FALSE(expected.isNull());
        const std::unique_ptr<TfrmJovWizard> wizard = w.Make();
        wizard->SetFreeOnClose(false);
        EXPECT_EQ(Argb(wizard->imgNewPost()->pixmap().toImage()), expected);
    }
    SetdmImages(nullptr);
}

}  // namespace
