/*
 * Fills the emoticon lists from the loaded image-resource library into a temporary folder and
 * looks entries up by id, name, shortcut, file and address. A lookup returns whether it found an
 * entry and hands it over through its last argument. The folder belongs to the fixture, so each
 * test starts with an empty one. The closing test needs none of this and counts words through the
 * counter's interface.
 */
#include "HarrowinIntf.h"
#include "JebEmoticonUtils.h"
#include "JovArticleTaskWordCounter.h"
#include "JovEditorTagUtils.h"
#include "JovEditorTypes.h"
#include "KibLibraryLoader.h"

#include <gtest/gtest.h>
#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

namespace {

// The lists as the program fills them: from the loaded image-resource
// library, into an emoticon folder of their own.
class HarrowinEmoticons : public ::testing::Test {
protected:
    void SetUp() override {
        (void)LoadServiceLibrary(QStringLiteral("Harrowin.dll"));
        utils_ = MakeInterfaced<TJebEmoticonUtils>(QStringLiteral("root"), dir_.path());
        // The order matters: addresses are made with the first prefix, while a search by address
        // accepts either of the two.
        utils_->SetHostPrefixes(
            {QStringLiteral("http://one.example/emo/"), QStringLiteral("http://two.example/")});
    }

    // Declared before the lists so that it is destroyed after them, and the folder outlives the
    // object that writes into it.
    QTemporaryDir dir_;
    IPtr<TJebEmoticonUtils> utils_;
};

TEST_F(HarrowinEmoticons, BothGroupsAreFilledWithPictureFiles) {
    ASSERT_EQ(utils_->BuiltInList().size(), 12);
    ASSERT_EQ(utils_->SecondList().size(), 8);
    for (const auto* list : {&utils_->BuiltInList(), &utils_->SecondList()}) {
        for (const IPtr<IJovEmoticonInfo>& e : *list) {
            SCOPED_TRACE(e->GetFileName().toStdString());
            EXPECT_EQ(e->GetCachePath(), dir_.path() + u'/' + e->GetFileName());
            // Loading the file proves that it decodes as a picture, which a check for its
            // existence would not.
            EXPECT_FALSE(QImage(e->GetCachePath()).isNull());
            ASSERT_TRUE(e->GetPicture());
            EXPECT_GT(e->GetPicture()->size(), 0);
        }
    }
}

// Names are matched without regard to case, as "HAPPY" finds the entry named Happy.
TEST_F(HarrowinEmoticons, LookupsOfEveryKind) {
    IPtr<IJovEmoticonInfo> e;
    ASSERT_TRUE(utils_->FindEmoticonById(105, e));
    EXPECT_EQ(e->GetNames().value(0), QStringLiteral("Happy"));
    ASSERT_TRUE(utils_->FindEmoticonById(205, e));
    EXPECT_EQ(e->GetNames().value(0), QStringLiteral("Sunny"));
    ASSERT_TRUE(utils_->FindEmoticonByName(QStringLiteral("HAPPY"), e));
    EXPECT_EQ(e->GetId(), 105);
    // The second name of an entry is found as well.
    ASSERT_TRUE(utils_->FindEmoticonByName(QStringLiteral("clear"), e));
    EXPECT_EQ(e->GetId(), 205);
    ASSERT_TRUE(utils_->FindEmoticonByShortcut(QStringLiteral("(SUN)"), e));
    EXPECT_EQ(e->GetId(), 205);
    ASSERT_TRUE(utils_->FindEmoticonByShortcut(QStringLiteral(":)"), e));
    EXPECT_EQ(e->GetId(), 105);
    // At this point e is the entry found by ":)", number 105, so both file lookups below must lead
    // back to 105.
    const QString file = e->GetFileName();
    IPtr<IJovEmoticonInfo> byFile;
    ASSERT_TRUE(utils_->FindEmoticonByFileName(file.toUpper(), byFile));
    EXPECT_EQ(byFile->GetId(), 105);
    ASSERT_TRUE(utils_->FindEmoticonByLocalFile(dir_.path() + u'/' + file, byFile));
    EXPECT_EQ(byFile->GetId(), 105);
    EXPECT_FALSE(utils_->FindEmoticonById(999, e));
    EXPECT_FALSE(utils_->FindEmoticonByName(QStringLiteral("Nobody"), e));
}

TEST_F(HarrowinEmoticons, AddressesUnderTheConfiguredHosts) {
    const QString address = utils_->GetAddressById(205);
    EXPECT_TRUE(address.startsWith(u"http://one.example/emo/weather_"));
    EXPECT_EQ(utils_->GetAddressByName(QStringLiteral("sunny")), address);
    EXPECT_TRUE(utils_->GetAddressByName(QStringLiteral("Nobody")).isEmpty());

    // Through the interface; the second host finds the same picture.
    IJebEmoticonUtils& lists = *utils_;
    IPtr<IJovEmoticonInfo> e;
    ASSERT_TRUE(lists.FindEmoticonByAddress(address, e));
    EXPECT_EQ(e->GetId(), 205);
    const QString fileName = e->GetFileName();
    IPtr<IJovEmoticonInfo> second;
    ASSERT_TRUE(
        lists.FindEmoticonByAddress(QStringLiteral("http://two.example/") + fileName, second));
    EXPECT_EQ(second->GetId(), 205);
    // A failed search must leave the caller's pointer as it was, so it starts as a copy of e and
    // is compared with e afterwards.
    IPtr<IJovEmoticonInfo> untouched = e;
    EXPECT_FALSE(
        lists.FindEmoticonByAddress(QStringLiteral("http://three.example/") + fileName, untouched));
    EXPECT_EQ(untouched.get(), e.get());
}

// Finding an entry also restores its picture: once the file is removed, the second lookup of 105
// has to write it again at the same path.
TEST_F(HarrowinEmoticons, DeletedPictureIsWrittenAgainAndShortcutEndings) {
    IPtr<IJovEmoticonInfo> e;
    ASSERT_TRUE(utils_->FindEmoticonById(105, e));
    const QString path = e->GetCachePath();
    ASSERT_TRUE(QFile::remove(path));
    ASSERT_TRUE(utils_->FindEmoticonById(105, e));
    EXPECT_TRUE(QFile::exists(path));
    EXPECT_TRUE(utils_->IsShortcutEnding(u')'));
    EXPECT_FALSE(utils_->IsShortcutEnding(u'q'));
}

TEST_F(HarrowinEmoticons, TagOfAListedEmoticon) {
    IPtr<IJovEmoticonInfo> e;
    ASSERT_TRUE(utils_->FindEmoticonById(105, e));
    TJovEditorTagUtilsClass tag;
    EXPECT_EQ(tag.BuildEmoticonTag(*e),
              QStringLiteral("jebttype=emoEmbed|jebtversion=1|jebtpid=105|name=Happy|shortcut=:)"));
}

// Of the five characters in "a b\nc" the line break is not counted at all, which leaves 4 with the
// space and 3 without it. The break still separates words, which makes 3.
TEST(WordCounterInterface, CountsThroughTheInterface) {
    auto counter = MakeInterfaced<TJovArticleTaskWordCounter>();
    IJovArticleTaskWordCounter& counting = *counter;
    counting.Reset();
    TJovWordCountRec counts;
    counting.Count(QStringLiteral("a b\nc"), counts);
    EXPECT_EQ(counts.TotalWords, 3);
    EXPECT_EQ(counts.CharsWithSpaces, 4);
    EXPECT_EQ(counts.CharsWithoutSpaces, 3);
}

}  // namespace
