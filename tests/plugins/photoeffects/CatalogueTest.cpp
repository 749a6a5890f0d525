/*
 * Checks how the plug-in presents itself, from two sides. Through the plug-in manager, the tests
 * scan a folder into a data set and register the effects, whose descriptors the fixture's
 * callbacks gather in one list in order of arrival. Through the library's own
 * RegisterFunctionNames export, they ask for single entries by category and index, to see what is
 * written for a bad index and how the icon files are stored.
 */
#include "JebPluginManager.h"
#include "PimbrelTestSupport.h"

#include <sys/stat.h>
#include <QFile>
#include <QFileInfo>

namespace {

class Catalogue : public PimbrelTest {
protected:
    void SetUp() override {
        PimbrelTest::SetUp();
        manager_ = MakeInterfaced<TJebPluginManager>(PluginFolder());
        // Names the plug-in as enabled without any stored settings. The handler must be in place
        // before LoadEnabledList asks for the list at the end of this method.
        manager_->SetOnLoadEnabledList([](QStringList& list) { list = {"Pimbrel.mtkx"}; });
        manager_->SetOnEditorEffect([this](const TJebFunctionPointer& f) { functions_.append(f); });
        manager_->SetOnPhotoEffect([this](const TJebFunctionPointer& f) { functions_.append(f); });
        manager_->SetOnTextFunction([this](const TJebFunctionPointer& f) { functions_.append(f); });
        manager_->LoadEnabledList();
    }
    // Undoes SetUp in reverse: the manager lets go of its plug-ins before the base class unloads
    // library_ and puts TMPDIR back.
    void TearDown() override {
        manager_->FreePlugins();
        PimbrelTest::TearDown();
    }

    IPtr<TJebPluginManager> manager_;
    QList<TJebFunctionPointer> functions_;
};

void ExpectIcon(const QString& file, int size) {
    SCOPED_TRACE(file.toStdString());
    ASSERT_FALSE(file.isEmpty());
    QFile data(file);
    ASSERT_TRUE(data.open(QIODevice::ReadOnly));
    // The first bytes show that the content really is PNG, whatever the name says; decoding the
    // picture afterwards gives its size.
    EXPECT_TRUE(data.read(8).startsWith("\x89PNG"));
    EXPECT_EQ(QImage(file).size(), QSize(size, size));
}

TEST_F(Catalogue, TheScanListsThePluginWithItsDescription) {
    manager_->ScanPlugins(PluginFolder());
    TClientDataSet& list = manager_->GetPluginListSource();
    ASSERT_EQ(list.RecordCount(), 1);
    EXPECT_EQ(list.FieldValue(QStringLiteral("DLL")).toString(), "Pimbrel.mtkx");
    EXPECT_EQ(list.FieldValue(QStringLiteral("Description")).toString(),
              "Plugin Demo - Photo Effects");
    EXPECT_EQ(list.FieldValue(QStringLiteral("Version")).toString(), "1.0");
    // No settings lie beside the built plug-in, so these two fields stay empty; the next test
    // supplies them.
    EXPECT_EQ(list.FieldValue(QStringLiteral("Developer")).toString(), "");
    EXPECT_EQ(list.FieldValue(QStringLiteral("WebSite")).toString(), "");
    EXPECT_TRUE(list.FieldValue(QStringLiteral("Enabled")).toBool());
}

TEST_F(Catalogue, DeveloperAndWebSiteComeFromTheSettingsBesideThePlugin) {
    QTemporaryDir folder;
    // Works on a copy in a folder of its own, so that the settings written beside it do not affect
    // the built plug-in that the other tests scan.
    ASSERT_TRUE(QFile::copy(PluginFile(), folder.filePath(QStringLiteral("Pimbrel.mtkx"))));
    QFile ini(folder.filePath(QStringLiteral("Pimbrel.ini")));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("[Description]\r\nDeveloper=Sea Works\r\nWebSite=http://127.0.0.1/sea\r\n");
    // Closing writes out the buffered text, which must be on disk before the scan reads it.
    ini.close();
    manager_->ScanPlugins(folder.path());
    TClientDataSet& list = manager_->GetPluginListSource();
    ASSERT_EQ(list.RecordCount(), 1);
    EXPECT_EQ(list.FieldValue(QStringLiteral("Developer")).toString(), "Sea Works");
    EXPECT_EQ(list.FieldValue(QStringLiteral("WebSite")).toString(), "http://127.0.0.1/sea");
}

TEST_F(Catalogue, BothCataloguesBindWithGroupsAndIconsOnTheFirstEntryOfAGroup) {
    manager_->RegisterTextFunctions();
    // The plug-in offers no plain text functions, so the shared list is still empty before the
    // effects are registered.
    EXPECT_TRUE(functions_.isEmpty());
    manager_->RegisterEditorEffects();
    manager_->RegisterPhotoEffects();
    // 13 editor effects and 11 photo effects; the two rotations have no photo version. The editor
    // effects are registered first, and the walk below relies on that order.
    ASSERT_EQ(functions_.size(), 24);

    // One expected effect for both catalogues. An empty group means an editor entry outside a
    // group, while a null photoGroup means that the photo catalogue has no such entry at all.
    struct Row {
        const char* name;
        const char* caption;
        const char* group;  // the editor's id; "" outside a group
        const char* photoGroup;
    };
    const char* border = "04A0A9D5-2BD4-44C3-93BC-8CF228D03F02";
    const char* photoBorder = "03E1DF91-7794-42DC-A2BC-5972D11B0937";
    const char* filter = "B07BD5C3-579F-4D8A-9E5C-C631B128E7C9";
    const char* photoFilter = "2D612550-1AB9-4652-90C4-7512A2E1BB83";
    const char* watermark = "4FB2DB00-7676-4CD7-A74D-93773B75BC05";
    const Row rows[] = {{"NoBorder", "Cancel Border Effect", border, photoBorder},
                        {"AddPhotoFrame", "Photo Paper", border, photoBorder},
                        {"AddInstantPhotoFrame", "Instant Photo", border, photoBorder},
                        {"AddReflection", "Reflection", border, photoBorder},
                        {"AddShadow", "Drop Shadow", border, photoBorder},
                        {"AddRoundCorners", "Rounded Corners", border, photoBorder},
                        {"AddPhotoBorder1px", "1-Pixel Border", border, photoBorder},
                        {"AddPhotoBorder3px", "3-Pixel Border", border, photoBorder},
                        {"GrayScale", "Grayscale", filter, photoFilter},
                        {"Negative", "Negative", filter, photoFilter},
                        {"AddWatermark", "Watermark", watermark, watermark},
                        {"RotateClockwise90", "Clockwise", "", nullptr},
                        {"RotateCounterClockwise90", "Counter Clockwise", "", nullptr}};
    int at = 0;
    for (const bool photo : {false, true}) {
        for (const Row& row : rows) {
            // Skips before at moves on, since a rotation takes no place among the photo effects.
            // Photo entries therefore fill 13 to 23.
            if (photo && !row.photoGroup)
                continue;
            const TJebFunctionPointer& f = functions_[at++];
            SCOPED_TRACE(f.Name.toStdString());
            EXPECT_EQ(f.Category, photo ? kJebPluginPhotoEffect : kJebPluginEditorEffect);
            EXPECT_EQ(f.Name, QString::fromLatin1(photo ? "Photo_" : "Text_") + row.name);
            EXPECT_EQ(f.Caption, row.caption);
            EXPECT_FALSE(f.Hint.isEmpty());
            EXPECT_EQ(f.Flag1, 1);
            EXPECT_EQ(f.Flag2, 1);
            EXPECT_EQ(f.GroupId, photo ? row.photoGroup : row.group);
            // These three captions stand first in their groups, at 0, 8 and 10 of the editor
            // catalogue. The group's caption and icons come with that entry and must be empty on
            // the others.
            const bool opens = f.Caption == "Cancel Border Effect" || f.Caption == "Grayscale" ||
                               f.Caption == "Watermark";
            EXPECT_EQ(!f.GroupCaption.isEmpty(), opens);
            EXPECT_EQ(!f.GroupIcon.isEmpty(), opens);
            if (opens) {
                ExpectIcon(f.GroupIcon, 16);
                ExpectIcon(f.GroupLargeIcon, 32);
            }
            // An entry outside a group has to bring its own icons, as the rotations do; one inside
            // a group leaves Icon empty.
            if (f.GroupId.isEmpty()) {
                ExpectIcon(f.Icon, 16);
                ExpectIcon(f.LargeIcon, 32);
            } else {
                EXPECT_TRUE(f.Icon.isEmpty());
            }
        }
    }
    // The positions follow the rows above: 0 is NoBorder, 8 is GrayScale and 10 is AddWatermark.
    EXPECT_EQ(functions_[0].GroupCaption, "Border Effect");
    EXPECT_EQ(functions_[0].GroupHint, "Apply various border effects to selected image");
    EXPECT_TRUE(functions_[0].GroupIcon.endsWith("/InstantPhoto16.png"));
    EXPECT_EQ(functions_[8].GroupCaption, "Filter Effect");
    EXPECT_EQ(functions_[10].GroupHint, "Add watermark to selected image");
}

TEST_F(Catalogue, OtherCategoriesAndIndexesPastTheEndAnswerNilAndTouchNothingElse) {
    auto names =
        reinterpret_cast<TJebRegisterFunctionNames>(library_.resolve("RegisterFunctionNames"));
    ASSERT_TRUE(names);
    // Pairs of category and index. With 13 editor and 11 photo entries counted from 0, {2, 13} and
    // {3, 11} are the first ones past the end; the negative values test the lower side.
    const std::pair<int32_t, int32_t> asks[] = {{0, 0},  {1, 0},  {4, 0},  {2, 13},
                                                {3, 11}, {3, 12}, {2, -1}, {-1, 0}};
    for (const auto& [category, index] : asks) {
        SCOPED_TRACE(testing::Message() << category << "/" << index);
        // Filled with marks beforehand, so that any field the call writes shows up. A null Name is
        // the answer for no such entry; Caption and Flag1 must keep their marks.
        TJebFunctionDescriptorRec entry{};
        entry.Name = u"untouched";
        entry.Caption = u"caption";
        entry.Flag1 = 7;
        names(&entry, category, index);
        EXPECT_EQ(entry.Name, nullptr);
        EXPECT_EQ(entry.Caption, std::u16string_view(u"caption"));
        EXPECT_EQ(entry.Flag1, 7);
    }
}

TEST_F(Catalogue, IconsAreRewrittenIntoAFolderOfTheUsersOwn) {
    auto names =
        reinterpret_cast<TJebRegisterFunctionNames>(library_.resolve("RegisterFunctionNames"));
    ASSERT_TRUE(names);
    TJebFunctionDescriptorRec entry{};
    names(&entry, kJebPluginEditorEffect, 0);
    const QString icon = QString::fromUtf16(entry.GroupLargeIcon);
    EXPECT_EQ(QFileInfo(icon).absolutePath(), OwnFolder());
    // lstat looks at the name itself, so a link to a directory would not pass as one. The mode
    // 0700 leaves the folder to its owner alone.
    struct stat info {};
    ASSERT_EQ(::lstat(QFile::encodeName(OwnFolder()).constData(), &info), 0);
    EXPECT_TRUE(S_ISDIR(info.st_mode));
    EXPECT_EQ(info.st_mode & 0777, 0700u);

    // Asking again must bring the deleted icon back under the same path. The second record is
    // separate so that the first one's text pointer can still be read afterwards.
    ASSERT_TRUE(QFile::remove(icon));
    TJebFunctionDescriptorRec again{};
    names(&again, kJebPluginEditorEffect, 0);
    EXPECT_TRUE(QFileInfo::exists(icon));
    // Texts handed out before stay readable.
    EXPECT_EQ(QString::fromUtf16(entry.GroupLargeIcon), icon);
}

}  // namespace
