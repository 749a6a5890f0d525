/*
 * Checks the file dialogs without showing one. SetKibFileDialogHook puts a lambda in the place of
 * the window: it records each request and fills in the paths a user would have chosen, or returns
 * false for Cancel. The hook is not tied to one dialog object, so the tests that set it clear it
 * again at their end.
 */
#include "KibDialogs.h"

#include "CoreTestApp.h"

#include <gtest/gtest.h>

namespace {

// Each kind gets a start folder, extension and filter of its own, so a recorded request shows
// whose settings it carries.
IPtr<IKibOpenDialog> Dialog() {
    auto dialog = MakeInterfaced<TKibOpenDialog>();
    dialog->SetPictureSettings({QStringLiteral("/pics/"),
                                QStringLiteral(".jpg"),
                                {{QStringLiteral("PNG"), QStringLiteral("*.png")}}});
    dialog->SetDatabaseSettings({QStringLiteral("/db/"),
                                 QStringLiteral(".jov"),
                                 {{QStringLiteral("Pennolo Pennolo"), QStringLiteral("*.jov")}}});
    dialog->SetFileSettings({QStringLiteral("/docs/"),
                             QStringLiteral("."),
                             {{QStringLiteral("All Files"), QStringLiteral("*.*")}}});
    return dialog;
}

}  // namespace

TEST(FileDialog, FilterText) {
    EXPECT_EQ(KibFilterText({{QStringLiteral("Pennolo Pennolo"), QStringLiteral("*.jov")}}),
              "Pennolo Pennolo (*.jov)|*.jov");
    // Each entry becomes its name with the patterns in brackets, a bar and the patterns again; a
    // further bar joins the entries.
    EXPECT_EQ(KibFilterText({{QStringLiteral("Supported"), QStringLiteral("*.png;*.gif")},
                             {QStringLiteral("GIF"), QStringLiteral("*.gif")}}),
              "Supported (*.png;*.gif)|*.png;*.gif|GIF (*.gif)|*.gif");
}

TEST(FileDialog, EveryKindOpensWithItsSettingsAndRemembersTheFolder) {
    EnsureCoreTestApp();
    std::vector<TKibFileDialogRequest> asked;
    QStringList answer;
    // The answer is captured by reference, so each step below sets it before its call. An empty
    // one acts as Cancel.
    SetKibFileDialogHook([&](const TKibFileDialogRequest& request, QStringList& files) {
        asked.push_back(request);
        files = answer;
        return !answer.isEmpty();
    });
    IPtr<IKibOpenDialog> dialog = Dialog();

    answer = {QStringLiteral("/home/u/holiday/a.png")};
    QString file;
    ASSERT_TRUE(dialog->ExecuteOpen(1, QStringLiteral("Insert Picture"), file, QString()));
    EXPECT_EQ(file, "/home/u/holiday/a.png");
    EXPECT_EQ(asked.back().Folder, "/pics/");
    EXPECT_EQ(asked.back().Title, "Insert Picture");
    // The folder of the last chosen file is where the next dialog starts: first /pics/, now
    // /home/u/holiday/.
    ASSERT_TRUE(dialog->ExecuteOpen(1, QStringLiteral("Select Picture"), file, QString()));
    EXPECT_EQ(asked.back().Folder, "/home/u/holiday/");

    // Only pictures open here: the other kinds answer false without a dialog.
    const size_t shown = asked.size();
    // A path is on offer, so a false result below cannot come from a cancelled dialog.
    answer = {QStringLiteral("/x/y.jov")};
    for (const uint8_t kind : {uint8_t{2}, uint8_t{0}, uint8_t{9}}) {
        SCOPED_TRACE(kind);
        EXPECT_FALSE(dialog->ExecuteOpen(kind, QStringLiteral("Open"), file, QString()));
        QStringList many;
        EXPECT_FALSE(dialog->ExecuteOpenMany(kind, QStringLiteral("Open"), &many, QString()));
    }
    EXPECT_EQ(asked.size(), shown);

    answer = {QStringLiteral("/m/1.png"), QStringLiteral("/n/2.png"), QStringLiteral("/n/3.png")};
    QStringList files;
    ASSERT_TRUE(dialog->ExecuteOpenMany(1, QStringLiteral("Insert Picture"), &files, QString()));
    EXPECT_EQ(files, answer);
    EXPECT_TRUE(asked.back().Many);
    TJovWinBrowseDialogSettingsRec pictures;
    dialog->GetPictureSettings(pictures);
    // With files from several folders the first file decides: /m/1.png gives /m/, though the other
    // two are in /n/.
    EXPECT_EQ(pictures.Folder, "/m/");
    EXPECT_FALSE(dialog->ExecuteOpenMany(1, QString(), nullptr, QString()));

    answer.clear();
    // Cancel must change neither the caller's text nor the remembered folder.
    file = QStringLiteral("kept");
    EXPECT_FALSE(dialog->ExecuteOpen(1, QString(), file, QString()));
    EXPECT_EQ(file, "kept");
    dialog->GetPictureSettings(pictures);
    EXPECT_EQ(pictures.Folder, "/m/");
    SetKibFileDialogHook({});
}

// This variant does open kind 2, which the plain dialog refuses. It drops the title and the filter
// even though both were supplied, but still uses the folder and extension from the settings and
// remembers the new folder.
TEST(FileDialog, VistaVariantOpensTheOtherKindsPlainly) {
    EnsureCoreTestApp();
    std::vector<TKibFileDialogRequest> asked;
    SetKibFileDialogHook([&](const TKibFileDialogRequest& request, QStringList& files) {
        asked.push_back(request);
        files = {QStringLiteral("/kept/journals/a.jov")};
        return true;
    });
    auto dialog = MakeInterfaced<TKibVistaOpenDialog>();
    dialog->SetDatabaseSettings({QStringLiteral("/db/"),
                                 QStringLiteral(".jov"),
                                 {{QStringLiteral("Pennolo Pennolo"), QStringLiteral("*.jov")}}});
    QString file;
    ASSERT_TRUE(dialog->ExecuteOpen(2, QStringLiteral("Open"), file, QString()));
    EXPECT_EQ(file, "/kept/journals/a.jov");
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].Title, QString());
    EXPECT_EQ(asked[0].Filter, QString());
    EXPECT_EQ(asked[0].Folder, "/db/");
    EXPECT_EQ(asked[0].DefaultExt, ".jov");
    TJovWinBrowseDialogSettingsRec database;
    dialog->GetDatabaseSettings(database);
    EXPECT_EQ(database.Folder, "/kept/journals/");
    SetKibFileDialogHook({});
}
