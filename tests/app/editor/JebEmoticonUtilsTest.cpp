/*
 * Tests the emoticon utilities against a fake image library with two small groups. Making the
 * utilities fills both lists and writes the pictures to a temporary folder; the tests then look
 * entries up, or change the folder or the library between steps. Fixture and utilities share one
 * fake, so a test can alter its data, make its single reads fail or count them. Picture bytes are
 * built from the file name, which lets a test trace them to their entry.
 */
#include "HarrowinIntf.h"
#include "JebEmoticonUtils.h"
#include "KibDataType.h"

#include <gtest/gtest.h>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

struct EntryData {
    int32_t id;
    QStringList names;
    QString fileName;
    QString shortcut;
};

class FakeEntry final : public TInterfacedObjectOf<IHarrowinEmoticon> {
public:
    explicit FakeEntry(EntryData data) : data_(std::move(data)) {}
    // The two prefixes tell the sources apart: "picture:sun.png" is what belongs in the file on
    // disk, "second:sun.png" what the emoticon carries in memory.
    void GetPicture(QIODevice* stream) override { stream->write("picture:" + Latin1()); }
    void GetSecondPicture(QIODevice* stream) override { stream->write("second:" + Latin1()); }
    int32_t GetId() override { return data_.id; }
    QString GetTagText() override { return "tag" + QString::number(data_.id); }
    QStringList GetNames() override { return data_.names; }
    QString GetFileName() override { return data_.fileName; }
    QString GetShortcut() override { return data_.shortcut; }
    QString GetFurtherText() override { return "further" + QString::number(data_.id); }
    // Differs from the next value, so a swap of GetExtraValue1 and GetExtraValue2 would show.
    int32_t GetValue1() override { return 19; }
    int32_t GetValue2() override { return 20; }

private:
    QByteArray Latin1() const { return data_.fileName.toLatin1(); }
    EntryData data_;
};

// The image-resource library's two groups, as the utilities see them.
class FakeHarrowin final : public TInterfacedObjectOf<IHarrowinIntf> {
public:
    // Id 101 is in both groups under different names and files, which shows the group that wins a
    // lookup.
    QList<EntryData> builtIn{{101, {"Smile", "Laechel"}, "smile.png", ":)"},
                             {105, {"Mood", "Laune"}, "mood.png", ":|"}};
    QList<EntryData> second{{101, {"Twin", "Zwilling"}, "twin.png", ""},
                            {205, {"Sun", "Sonne"}, "sun.png", "(sun)"}};
    // When false, single reads fail while whole groups can still be read, as if an entry had
    // vanished after the lists were filled.
    bool answerSingle = true;
    // Counts reads of one entry from either group, failed ones included; reading a whole group
    // does not count.
    int singleReads = 0;

    void GetSecondEmoticons(int32_t, THarrowinEmoticonArray& entries) override {
        entries = Make(second);
    }
    bool GetSecondEmoticon(int32_t, const QString& name, IPtr<IHarrowinEmoticon>& entry) override {
        return Single(second, name, entry);
    }
    void GetBuiltInEmoticons(int32_t, THarrowinEmoticonArray& entries) override {
        entries = Make(builtIn);
    }
    bool GetBuiltInEmoticon(int32_t, const QString& name, IPtr<IHarrowinEmoticon>& entry) override {
        return Single(builtIn, name, entry);
    }
    bool GetImageInfo(int32_t, TVeyGetImageInfoRec&) override { return false; }
    void GetSplashImage(QIODevice*) override {}
    void GetAboutLeftImage(QIODevice*) override {}
    void GetAboutRightImage(QIODevice*) override {}
    bool GetResourceStream(int32_t, QIODevice*) override { return false; }
    void GetBusyAnimation(QIODevice*) override {}
    void GetProgressAnimation(QIODevice*) override {}
    void GetIntroTagImage(QIODevice*) override {}
    bool GetPicture(int32_t, TVeyGetImageInfoRec&) override { return false; }
    void GetCalendarBackground(QIODevice*) override {}

private:
    // Builds new entries from the current data on each call, so an edit of a group shows at the
    // next read, while entries handed out earlier keep their own copy.
    static THarrowinEmoticonArray Make(const QList<EntryData>& group) {
        THarrowinEmoticonArray entries;
        for (const EntryData& data : group)
            entries.append(MakeInterfaced<FakeEntry>(data));
        return entries;
    }
    // Matches any of an entry's names, with case. On a miss the caller's entry is left untouched.
    bool Single(const QList<EntryData>& group, const QString& name,
                IPtr<IHarrowinEmoticon>& entry) {
        ++singleReads;
        for (const EntryData& data : group)
            if (answerSingle && data.names.contains(name)) {
                entry = MakeInterfaced<FakeEntry>(data);
                return true;
            }
        return false;
    }
};

// A missing file gives an empty array, which can't equal the expected bytes, as those start with
// "picture:".
QByteArray FileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class EmoticonUtils : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        folder_ = dir_.path() + "/Emoticons";
        harrowin_ = MakeInterfaced<FakeHarrowin>();
    }
    // The constructor already reads the library and writes files. A change to the fake's groups
    // must therefore come before this call or be followed by Reload().
    std::unique_ptr<TJebEmoticonUtils> Make(const QString& folder) {
        return std::make_unique<TJebEmoticonUtils>(dir_.path(), folder, harrowin_);
    }

    QTemporaryDir dir_;
    QString folder_;
    IPtr<FakeHarrowin> harrowin_;
};

TEST_F(EmoticonUtils, FillsBothListsAndWritesThePictures) {
    const auto utils = Make(folder_ + "/");
    // The slash at the end of the given folder is dropped, so paths are joined with exactly one.
    EXPECT_EQ(utils->Folder(), folder_);
    ASSERT_EQ(utils->BuiltInList().size(), 2);
    ASSERT_EQ(utils->SecondList().size(), 2);
    EXPECT_EQ(utils->BuiltInList()[1]->GetId(), 105);
    EXPECT_EQ(utils->SecondList()[1]->GetId(), 205);

    IJovEmoticonInfo& smile = *utils->BuiltInList()[0];
    EXPECT_EQ(smile.GetKind(), 0);
    EXPECT_EQ(smile.GetCode(), "tag101");
    EXPECT_EQ(smile.GetNames(), QStringList({"Smile", "Laechel"}));
    EXPECT_EQ(smile.GetFileName(), "smile.png");
    EXPECT_EQ(smile.GetAlias(), ":)");
    EXPECT_EQ(smile.GetLocalPath(), folder_ + "/smile.png");
    EXPECT_EQ(smile.GetCachePath(), folder_ + "/smile.png");
    EXPECT_EQ(smile.GetKeyword(), "further101");
    EXPECT_TRUE(smile.GetExtraText().isEmpty());
    EXPECT_EQ(smile.GetExtraValue1(), 19);
    EXPECT_EQ(smile.GetExtraValue2(), 20);
    ASSERT_NE(smile.GetPicture(), nullptr);
    EXPECT_EQ(smile.GetPicture()->data(), "second:smile.png");
    EXPECT_EQ(FileBytes(folder_ + "/smile.png"), "picture:smile.png");
    EXPECT_EQ(FileBytes(folder_ + "/sun.png"), "picture:sun.png");
}

TEST_F(EmoticonUtils, Lookups) {
    const auto utils = Make(folder_);
    // The prefixes are put directly in front of file names below, so they have to end with their
    // own separator.
    const QStringList hosts = utils->HostPrefixes();
    ASSERT_EQ(hosts.size(), 2);
    struct Case {
        const char* name;
        std::function<bool(IPtr<IJovEmoticonInfo>&)> find;
        int32_t id;  // 0: nothing found
        const char* fileName;
    };
    TJebEmoticonUtils& u = *utils;
    // For id 101 the answer must be smile.png, not twin.png. The ":(" row looks for a shortcut
    // that no entry has; Twin, whose shortcut is empty, must not be taken for a match.
    const Case cases[] = {
        {"id in both lists gives the built-in one",
         [&](auto& e) { return u.FindEmoticonById(101, e); }, 101, "smile.png"},
        {"id of the second list", [&](auto& e) { return u.FindEmoticonById(205, e); }, 205,
         "sun.png"},
        {"unknown id", [&](auto& e) { return u.FindEmoticonById(999, e); }, 0, ""},
        {"name in capitals", [&](auto& e) { return u.FindEmoticonByName("SMILE", e); }, 101,
         "smile.png"},
        {"second name of the second list",
         [&](auto& e) { return u.FindEmoticonByName("sonne", e); }, 205, "sun.png"},
        {"unknown name", [&](auto& e) { return u.FindEmoticonByName("Rain", e); }, 0, ""},
        {"file name ignoring case", [&](auto& e) { return u.FindEmoticonByFileName("SUN.PNG", e); },
         205, "sun.png"},
        {"shortcut", [&](auto& e) { return u.FindEmoticonByShortcut(":|", e); }, 105, "mood.png"},
        {"empty shortcut is no match", [&](auto& e) { return u.FindEmoticonByShortcut(":(", e); },
         0, ""},
        {"address under the first host",
         [&](auto& e) { return u.FindEmoticonByAddress(hosts[0] + "sun.png", e); }, 205, "sun.png"},
        {"address under the second host",
         [&](auto& e) { return u.FindEmoticonByAddress(hosts[1] + "mood.png", e); }, 105,
         "mood.png"},
        {"address under another host",
         [&](auto& e) { return u.FindEmoticonByAddress("http://elsewhere.example/sun.png", e); }, 0,
         ""},
        {"known host, unknown file",
         [&](auto& e) { return u.FindEmoticonByAddress(hosts[0] + "rain.png", e); }, 0, ""},
        {"file of the folder",
         [&](auto& e) { return u.FindEmoticonByLocalFile(folder_ + "/mood.png", e); }, 105,
         "mood.png"},
        {"same file name in another folder",
         [&](auto& e) { return u.FindEmoticonByLocalFile(dir_.path() + "/mood.png", e); }, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A miss must leave this very object in place. Pointers are compared, so even a new blank
        // emoticon would fail the check.
        IPtr<IJovEmoticonInfo> given = MakeInterfaced<TJovEmoticonInfo>();
        IPtr<IJovEmoticonInfo> emoticon = given;
        EXPECT_EQ(c.find(emoticon), c.id != 0);
        if (c.id == 0) {
            EXPECT_EQ(emoticon.get(), given.get()) << "the caller's emoticon is left as it was";
            continue;
        }
        EXPECT_EQ(emoticon->GetId(), c.id);
        EXPECT_EQ(emoticon->GetFileName(), c.fileName);
    }
}

TEST_F(EmoticonUtils, AddressesAndShortcutEndings) {
    const auto utils = Make(folder_);
    utils->SetHostPrefixes({"http://a.example/emo/", "http://b.example/"});
    // Addresses are built with the first prefix only, although the search below accepts the second
    // one too.
    EXPECT_EQ(utils->GetAddressById(205), "http://a.example/emo/sun.png");
    EXPECT_EQ(utils->GetAddressById(101), "http://a.example/emo/smile.png");
    // An unknown id gives an empty text and not the bare prefix.
    EXPECT_EQ(utils->GetAddressById(7), "");
    EXPECT_EQ(utils->GetAddressByName("laune"), "http://a.example/emo/mood.png");
    EXPECT_EQ(utils->GetAddressByName("Rain"), "");
    IPtr<IJovEmoticonInfo> found;
    EXPECT_TRUE(utils->FindEmoticonByAddress("<img src=\"http://b.example/sun.png", found));
    EXPECT_EQ(found->GetId(), 205);

    // Only the last character of a shortcut counts: ":)" and "(sun)" end with ")", and ":|" with
    // "|". "(" merely begins "(sun)", so it is no ending.
    EXPECT_TRUE(utils->IsShortcutEnding(u')'));
    EXPECT_TRUE(utils->IsShortcutEnding(u'|'));
    EXPECT_FALSE(utils->IsShortcutEnding(u'('));
    EXPECT_FALSE(utils->IsShortcutEnding(u'N'));
}

TEST_F(EmoticonUtils, DeletedFileIsWrittenAnew) {
    const auto utils = Make(folder_);
    ASSERT_TRUE(QFile::remove(folder_ + "/sun.png"));
    IPtr<IJovEmoticonInfo> found;
    ASSERT_TRUE(utils->FindEmoticonById(205, found));
    // One read serves both the file and the picture in memory. The count of 1 also shows that
    // filling the lists used no single reads.
    EXPECT_EQ(harrowin_->singleReads, 1);
    EXPECT_EQ(FileBytes(folder_ + "/sun.png"), "picture:sun.png");
    ASSERT_NE(found->GetPicture(), nullptr);
    EXPECT_EQ(found->GetPicture()->data(), "second:sun.png");

    // A present file is not read again.
    ASSERT_TRUE(utils->FindEmoticonById(205, found));
    EXPECT_EQ(harrowin_->singleReads, 1);
}

TEST_F(EmoticonUtils, EntryGoneFromTheLibraryGivesNoPicture) {
    const auto utils = Make(folder_);
    // Set after Make, so the lists are already complete and the lookup itself still succeeds; only
    // fetching the deleted picture again can fail.
    harrowin_->answerSingle = false;
    ASSERT_TRUE(QFile::remove(folder_ + "/mood.png"));
    IPtr<IJovEmoticonInfo> found;
    ASSERT_TRUE(utils->FindEmoticonByShortcut(":|", found));
    EXPECT_EQ(found->GetId(), 105);
    EXPECT_EQ(found->GetPicture(), nullptr);
    // A failed read must not leave an empty file behind, as a present file is not fetched again.
    EXPECT_FALSE(QFile::exists(folder_ + "/mood.png"));
}

TEST_F(EmoticonUtils, EmptyBuiltInGroupStillFindsByName) {
    harrowin_->builtIn.clear();
    const auto utils = Make(folder_);
    EXPECT_TRUE(utils->BuiltInList().isEmpty());
    IPtr<IJovEmoticonInfo> found;
    EXPECT_TRUE(utils->FindEmoticonByName("Zwilling", found));
    // With Smile gone, 101 can only be Twin from the second group.
    EXPECT_EQ(found->GetId(), 101);
    EXPECT_FALSE(utils->GetAddressByName("Sun").isEmpty());

    harrowin_->second.clear();
    // The lists keep their old entries until this call, so clearing the fake alone would change no
    // lookup.
    utils->Reload();
    EXPECT_FALSE(utils->FindEmoticonByName("Sun", found));
    EXPECT_EQ(utils->GetAddressByName("Sun"), "");
}

// A plain file stands where a parent folder is needed, so the pictures cannot be created and the
// exception leaves the constructor.
TEST_F(EmoticonUtils, UnwritablePictureRaises) {
    QFile blocker(dir_.path() + "/file");
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    EXPECT_THROW(Make(dir_.path() + "/file/Emoticons"), EFCreateError);
}

// A relative folder ends up as an empty one. The lists are filled all the same, but there are no
// cache paths and the pictures exist only in memory.
TEST_F(EmoticonUtils, UnresolvableFolderWritesNothing) {
    const auto utils = Make("relative/folder");
    EXPECT_EQ(utils->Folder(), "");
    ASSERT_EQ(utils->BuiltInList().size(), 2);
    EXPECT_EQ(utils->BuiltInList()[0]->GetCachePath(), "");
    // An empty folder joined with "/smile.png" would name a file in the root directory.
    EXPECT_FALSE(QFile::exists("/smile.png"));
    IPtr<IJovEmoticonInfo> found;
    ASSERT_TRUE(utils->FindEmoticonById(101, found));
    EXPECT_EQ(found->GetPicture()->data(), "second:smile.png");
}

}  // namespace
