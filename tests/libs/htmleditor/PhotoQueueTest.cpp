// The photo queue: edit addresses and lookups by whole address.
#include "JebHTMLEditorIds.h"
#include "JebPhotoQueue.h"

#include <gtest/gtest.h>

namespace {

// The name is a.jpg whatever the file is called, so an edit address ending in a.jpg shows that it
// was built from Name and not from LocalFile.
TJebPhotoInfo Picture(int id, const QString& file, uint8_t sourceKind = 0,
                      const QString& source = QString()) {
    TJebPhotoInfo info;
    info.Id = id;
    info.Name = QStringLiteral("a.jpg");
    info.LocalFile = file;
    info.SourceKind = sourceKind;
    info.SourceAddress = source;
    return info;
}

TEST(PhotoQueue, AddSetsTheEditAddress) {
    TJebPhotoQueue queue;
    // Add writes the edit address into the record it is given, so each record is a variable that
    // can be read afterwards.
    TJebPhotoInfo stored = Picture(12, QStringLiteral("/w/a.jpg"));
    ASSERT_TRUE(queue.Add(stored));
    EXPECT_EQ(stored.EditAddress, QStringLiteral("jebhttp://%1/[P:12]a.jpg")
                                      .arg(QLatin1String(JebHTMLEditorIds::PictureHostId)));
    // Without an id there is no [P:id] address to build and the source address is used. The next
    // picture has id 3 but source kind 2, and takes its source address as well.
    TJebPhotoInfo noId =
        Picture(0, QStringLiteral("/w/b.jpg"), 0, QStringLiteral("http://s/b.jpg"));
    ASSERT_TRUE(queue.Add(noId));
    EXPECT_EQ(noId.EditAddress, QStringLiteral("http://s/b.jpg"));
    TJebPhotoInfo web = Picture(3, QStringLiteral("/c/w.gif"), 2, QStringLiteral("http://s/w.gif"));
    ASSERT_TRUE(queue.Add(web));
    EXPECT_EQ(web.EditAddress, QStringLiteral("http://s/w.gif"));

    TJebPhotoInfo smile;
    smile.Kind = TJebPhotoInfo::KindEmoticon;
    smile.Id = 5;
    smile.Name = QStringLiteral("smile");
    smile.LocalFile = QStringLiteral("/e/smile.gif");
    // The copy is taken before the first Add, so it carries no edit address yet. Adding it
    // succeeds without a new entry: three pictures and one emoticon make the count 4.
    TJebPhotoInfo again = smile;
    ASSERT_TRUE(queue.Add(smile));
    ASSERT_TRUE(queue.Add(again));
    EXPECT_EQ(smile.EditAddress, QStringLiteral("[E:5]smile"));
    EXPECT_EQ(queue.Count(), 4);

    // A record without a local file is refused, for an emoticon as for a picture, and the count
    // stays as it was.
    TJebPhotoInfo empty = smile;
    empty.LocalFile.clear();
    EXPECT_FALSE(queue.Add(empty));
    TJebPhotoInfo emptyPicture = Picture(1, QString());
    EXPECT_FALSE(queue.Add(emptyPicture));
    EXPECT_EQ(queue.Count(), 4);
    EXPECT_TRUE(queue.HasPictures());
}

TEST(PhotoQueue, ALocalStorePictureAddedAgainTakesTheNewText) {
    TJebPhotoQueue queue;
    TJebPhotoInfo first = Picture(7, QStringLiteral("/w/a.jpg"), 4);
    first.Text = QStringLiteral("old");
    ASSERT_TRUE(queue.Add(first));
    // Same file, other id: the entry stays single and keeps id 7, which is written back over the 8
    // in the caller's record, while the text in the queue is replaced.
    TJebPhotoInfo second = Picture(8, QStringLiteral("/w/a.jpg"), 4);
    second.Text = QStringLiteral("new");
    ASSERT_TRUE(queue.Add(second));
    EXPECT_EQ(queue.Count(), 1);
    EXPECT_EQ(second.Id, 7);
    EXPECT_EQ(queue.At(0).Text, QStringLiteral("new"));
}

// One picture is never taken for another whose address contains its own.
TEST(PhotoQueue, LookupsCompareWholeAddresses) {
    TJebPhotoQueue queue;
    TJebPhotoInfo a = Picture(1, QStringLiteral("/w/a.jpg"), 2, QStringLiteral("http://s/a.jpg"));
    TJebPhotoInfo win = Picture(2, QStringLiteral("C:\\x\\b.jpg"));
    TJebPhotoInfo spaced = Picture(3, QStringLiteral("/w/my pic.jpg"));
    // The loop goes over pointers so that Add works on the records themselves. The order fixes the
    // indexes used below: a is 0, win is 1, spaced is 2.
    for (auto* info : {&a, &win, &spaced})
        ASSERT_TRUE(queue.Add(*info));
    // An Index of -1 means no entry. A file URL loses its scheme and query, %20 is read as a
    // blank, and drive paths match across slash direction and drive letter case.
    struct TCase {
        const char* File;
        int Index;
    } byFile[] = {
        {"/w/a.jpg", 0},   {"file:///w/a.jpg?v=2", 0}, {"/w/aa.jpg", -1},      {"/x/w/a.jpg", -1},
        {"/W/A.JPG", -1},  // letter case counts in local paths
        {"c:/x/b.jpg", 1}, {"file:///C:/x/b.jpg", 1},  {"/w/my%20pic.jpg", 2}, {"", -1},
    };
    for (const auto& c : byFile)
        EXPECT_EQ(queue.FindIndexByFile(QString::fromUtf8(c.File)), c.Index) << c.File;
    // Source addresses ignore letter case, unlike the local paths above.
    EXPECT_EQ(queue.FindIndexBySource(QStringLiteral("HTTP://S/A.JPG")), 0);
    EXPECT_EQ(queue.FindIndexBySource(QStringLiteral("http://s/a.jpg.bak")), -1);
    EXPECT_EQ(queue.FindIndexBySource(QStringLiteral("http://mirror/http://s/a.jpg")), -1);
    EXPECT_EQ(queue.FindIndexBySource(QString()), -1);  // entries without source never match

    EXPECT_TRUE(
        TJebPhotoQueue::SameFile(QStringLiteral("C:\\x\\b.jpg"), QStringLiteral("c:/x/b.jpg")));
    EXPECT_FALSE(TJebPhotoQueue::SameFile(QStringLiteral("/w/a.jpg"), QStringLiteral("/w/a.jpg2")));
    // Two empty paths do not count as the same file.
    EXPECT_FALSE(TJebPhotoQueue::SameFile(QString(), QString()));

    TJebPhotoInfo found;
    // The 9 is there to be overwritten: a failed lookup sets the index to -1 and resets the
    // record, whose id becomes -1.
    int index = 9;
    EXPECT_FALSE(queue.FindByFile(QStringLiteral("/none"), found, &index));
    EXPECT_EQ(found.Id, -1);
    EXPECT_EQ(index, -1);
    EXPECT_TRUE(queue.FindByIdAndKind(2, TJebPhotoInfo::KindPicture, found));
    EXPECT_EQ(found.LocalFile, QStringLiteral("C:\\x\\b.jpg"));
    EXPECT_EQ(queue.FindIndexByIdAndKind(0, TJebPhotoInfo::KindPicture), -1);
    // The name is percent-decoded and compared without letter case, so A%2Ejpg finds a.jpg.
    EXPECT_TRUE(queue.FindByName(QStringLiteral("A%2Ejpg"), found));
    // The file is set by hand so that the next, failing lookup has something to clear.
    found.LocalFile = QStringLiteral("x");
    EXPECT_FALSE(queue.FindByName(QStringLiteral("none"), found));
    EXPECT_TRUE(found.LocalFile.isEmpty());
}

TEST(PhotoQueue, UpdateRewritesTheEntry) {
    TJebPhotoQueue queue;
    TJebPhotoInfo info = Picture(0, QStringLiteral("/w/a.jpg"), 0, QStringLiteral("http://s/a"));
    ASSERT_TRUE(queue.Add(info));
    // The record still holds the source as its edit address from Add. With an id it must get a new
    // one, so Update has to work the address out again instead of keeping it.
    info.Id = 4;
    EXPECT_TRUE(queue.Update(0, info));
    EXPECT_TRUE(queue.At(0).EditAddress.endsWith(QStringLiteral("/[P:4]a.jpg")));
    EXPECT_FALSE(queue.Update(-1, info));
}

}  // namespace
