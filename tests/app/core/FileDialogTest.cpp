#include "KibDialogs.h"

#include "CoreTestApp.h"

#include <gtest/gtest.h>

namespace {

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
    EXPECT_EQ(KibFilterText({{QStringLiteral("Supported"), QStringLiteral("*.png;*.gif")},
                             {QStringLiteral("GIF"), QStringLiteral("*.gif")}}),
              "Supported (*.png;*.gif)|*.png;*.gif|GIF (*.gif)|*.gif");
}

TEST(FileDialog, EveryKindOpensWithItsSettingsAndRemembersTheFolder) {
    EnsureCoreTestApp();
    std::vector<TKibFileDialogRequest> asked;
    QStringList answer;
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
    ASSERT_TRUE(dialog->ExecuteOpen(1, QStringLiteral("Select Picture"), file, QString()));
    EXPECT_EQ(asked.back().Folder, "/home/u/holiday/");

    struct Case {
        uint8_t kind;
        const char* folder;
        const char* filter;
    };
    for (const Case& c :
         {Case{2, "/db/", "Pennolo Pennolo (*.jov)|*.jov"},
          Case{0, "/docs/", "All Files (*.*)|*.*"}, Case{9, "/docs/", "All Files (*.*)|*.*"}}) {
        SCOPED_TRACE(c.kind);
        answer = {QStringLiteral("/x/y.jov")};
        EXPECT_TRUE(dialog->ExecuteOpen(c.kind, QStringLiteral("Open"), file, QString()));
        EXPECT_EQ(asked.back().Filter, c.filter);
    }

    answer = {QStringLiteral("/m/1.png"), QStringLiteral("/n/2.png"), QStringLiteral("/n/3.png")};
    QStringList files;
    ASSERT_TRUE(dialog->ExecuteOpenMany(1, QStringLiteral("Insert Picture"), &files, QString()));
    EXPECT_EQ(files, answer);
    EXPECT_TRUE(asked.back().Many);
    TJovWinBrowseDialogSettingsRec pictures;
    dialog->GetPictureSettings(pictures);
    EXPECT_EQ(pictures.Folder, "/m/");
    EXPECT_FALSE(dialog->ExecuteOpenMany(1, QString(), nullptr, QString()));

    answer.clear();
    file = QStringLiteral("kept");
    EXPECT_FALSE(dialog->ExecuteOpen(1, QString(), file, QString()));
    EXPECT_EQ(file, "kept");
    dialog->GetPictureSettings(pictures);
    EXPECT_EQ(pictures.Folder, "/m/");
    SetKibFileDialogHook({});
}
