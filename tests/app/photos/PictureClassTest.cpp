/*
 * Checks the picture helpers, which sort extensions into classes and decode thumbnails, and the
 * manager that keeps context labels for widgets. The picture cases need no open store, as the
 * sample JPEG comes from a static method.
 */
#include "KibContextLabels.h"
#include "KibLibGraphics.h"
#include "PhotoStore.h"

#include <gtest/gtest.h>
#include <QWidget>

namespace {

TEST(PictureClass, ExtensionsMapByNameCaseIgnoredWithOneLeadingDot) {
    struct TCase {
        const char* Extension;
        TKibPictureClass Class;
    };
    // A single leading dot is dropped: ".Jpg" becomes "Jpg" and matches, while "..jpg" leaves
    // ".jpg" and finds no class.
    const TCase cases[] = {
        {"jpg", TKibPictureClass::Jpeg},      {"JPG", TKibPictureClass::Jpeg},
        {".Jpg", TKibPictureClass::Jpeg},     {"jpe", TKibPictureClass::Jpeg},
        {"jpeg", TKibPictureClass::Jpeg},     {"gif", TKibPictureClass::Gif},
        {"PNG", TKibPictureClass::Png},       {"bmp", TKibPictureClass::Bitmap},
        {"ico", TKibPictureClass::Icon},      {"emf", TKibPictureClass::Metafile},
        {".wmf", TKibPictureClass::Metafile}, {"..jpg", TKibPictureClass::None},
        {"tif", TKibPictureClass::None},      {"", TKibPictureClass::None}};
    for (const TCase& c : cases)
        EXPECT_EQ(TKibLibGraphics::GraphicClassOfExtension(QString::fromLatin1(c.Extension)),
                  c.Class)
            << c.Extension;
}

TEST(PictureClass, AThumbnailUnderAnotherExtensionIsStillRead) {
    // The bytes are JPEG although the name says png, so the right size shows that the content is
    // read whatever the extension, even an empty one.
    EXPECT_EQ(
        TKibLibGraphics::DecodeThumbnail(TPhotoStore::Picture(), QStringLiteral("png")).size(),
        QSize(40, 20));
    EXPECT_EQ(TKibLibGraphics::DecodeThumbnail(TPhotoStore::Picture(), QString()).size(),
              QSize(40, 20));
    EXPECT_TRUE(TKibLibGraphics::DecodeThumbnail("none", QStringLiteral("jpg")).isNull());
}

TEST(ContextLabels, EachWindowsLabelIsKeptUntilRemovedAndAStrangerChangesNothing) {
    // Declared before the windows and so destroyed after them, which means its controllers can
    // outlive the widgets they were made for.
    TKibContextLabelManager manager(0);
    QWidget first;
    QWidget second;
    TKibContextLabelController* a = manager.AddLabel(&first);
    TKibContextLabelController* b = manager.AddLabel(&second);
    EXPECT_EQ(a->Label()->parentWidget(), &first);
    EXPECT_EQ(manager.Count(), 2);
    // Made outside the manager, so it is not in its list and removing it must leave the count at
    // 2.
    TKibContextLabelController stranger(nullptr);
    manager.RemoveLabel(&stranger);
    EXPECT_EQ(manager.Count(), 2);
    manager.RemoveLabel(a);
    EXPECT_EQ(manager.Count(), 1);
    // A panel that goes first takes its label along; the controller copes.
    {
        // The panel dies at the closing brace, yet its controller stays listed: one left over plus
        // this one makes the count of 2 below.
        QWidget panel;
        (void)manager.AddLabel(&panel);
    }
    EXPECT_EQ(manager.Count(), 2);
    manager.RemoveLabel(b);
}

}  // namespace
