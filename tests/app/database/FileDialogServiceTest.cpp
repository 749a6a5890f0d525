/*
 * Checks that the open-dialog service takes its starting folder, default extension and filter from
 * the requested kind. The expected folders are read from the system service itself, so the test
 * holds on machines with different folders. A second request then has to return the same dialog
 * object.
 */
#include "HolvaneIntf.h"
#include "KibDialogs.h"
#include "KibLibDlg.h"
#include "KibLibraryGetters.h"
#include "TestWidgetApp.h"

#include <gtest/gtest.h>

// Here rather than with the dialog tests of the core: the service binds the
// loaded Holvane, which the data-module tests load anyway.
TEST(FileDialogService, TakesItsFoldersFromTheSystemService) {
    EnsureWidgetTestApp();
    (void)LoadServiceLibrary(QStringLiteral("Holvane.dll"));
    // The library has to be loaded before this getter can bind its service.
    IPtr<IHolvane> system;
    GetSystemService(system);
    ASSERT_TRUE(system);
    QString pictures;
    QString database;
    QString documents;
    system->GetPicturesFolder(pictures);
    system->GetDatabaseFolder(database);
    system->GetDocumentsFolder(documents);

    auto service = MakeInterfaced<TKibDialogs>();
    IPtr<IKibOpenDialog> dialog;
    service->GetOpenDialog(dialog);
    ASSERT_TRUE(dialog);
    struct Case {
        uint8_t kind;
        QString folder;
        const char* ext;
        const char* filter;
    };
    // Kind 7 has the same expectations as kind 0: a kind without settings of its own falls back to
    // the documents folder and all files.
    for (const Case& c : {Case{1, pictures, ".jpg",
                               "Supported Picture Formats (*.png;*.gif;*.jpg;*.jpeg;*.bmp)|"
                               "*.png;*.gif;*.jpg;*.jpeg;*.bmp|PNG (*.png)|*.png|GIF (*.gif)|*.gif|"
                               "JPEG (*.jpg;*.jpeg)|*.jpg;*.jpeg|Bitmaps (*.bmp)|*.bmp"},
                          Case{2, database, ".jov", "Pennolo Pennolo (*.jov)|*.jov"},
                          Case{0, documents, ".", "All Files (*.*)|*.*"},
                          Case{7, documents, ".", "All Files (*.*)|*.*"}}) {
        SCOPED_TRACE(c.kind);
        TJovWinBrowseDialogSettingsRec settings;
        dialog->GetSettings(c.kind, settings);
        EXPECT_EQ(settings.Folder, c.folder);
        EXPECT_EQ(settings.DefaultExt, c.ext);
        // The filters are compared as one text of title|pattern pairs, so their order counts too.
        EXPECT_EQ(KibFilterText(settings.Filters), c.filter);
    }
    IPtr<IKibOpenDialog> again;
    service->GetOpenDialog(again);
    EXPECT_EQ(again.get(), dialog.get());  // one dialog object, so its folders are remembered
    ASSERT_NE(service->GetMessageDialog(), nullptr);
    EXPECT_EQ(service->GetMessageDialog()->Title, "Tesmar Pennolo");
}
