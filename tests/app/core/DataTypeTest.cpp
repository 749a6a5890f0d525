/*
 * Checks how task records turn into "Name=Value" lines and back, and how the micro-blog
 * controllers hold avatars and icons. The task tests mostly write a record with GetDataText, load
 * the text into a fresh record with SetDataText and compare the fields, so both directions are
 * tied together. The stream tests change a source after handing it over, to show that the
 * controller kept a copy.
 */
#include "Exception.h"
#include "KibDataType.h"

#include <gtest/gtest.h>

#include <QBuffer>

namespace {

// Numbers and flags are written even when zero, while empty texts such as BriefMessage get no
// line. True is written as -1.
TEST(TaskDataTest, PublishPostSavesSixLinesInOrder) {
    TKibRoTaskPublishBlogPostDataInfo data;
    data.BlogSignatureSize = 2;
    data.BlogSignatureText = 7;
    data.Publish = true;
    EXPECT_EQ(data.GetDataText(), QStringLiteral("ErrorType=0\r\nBlogSignatureSize=2\r\n"
                                                 "BlogSignatureText=7\r\n"
                                                 "DefaultPingbackBlogList=0\r\nPublish=-1\r\n"
                                                 "UseForPing=0\r\n"));
}

TEST(TaskDataTest, RoundTripKeepsEveryField) {
    TKibRoTaskPublishBlogPostDataInfo source;
    source.ErrorType = 3;
    source.BriefMessage = QStringLiteral("Failed");
    source.BlogSignatureText = -5;
    source.UseForPing = true;
    // The address has its own = and a %41, so a loader that split at the last = or turned %41 into
    // A would not return the same text.
    source.Permalink = QStringLiteral("http://127.0.0.1/?p=5&x=%41");
    TKibRoTaskPublishBlogPostDataInfo copy;
    copy.SetDataText(source.GetDataText());
    EXPECT_EQ(copy.ErrorType, 3);
    EXPECT_EQ(copy.BriefMessage, source.BriefMessage);
    EXPECT_EQ(copy.BlogSignatureText, -5);
    EXPECT_TRUE(copy.UseForPing);
    EXPECT_FALSE(copy.Publish);
    EXPECT_EQ(copy.Permalink, source.Permalink);

    TKibRoTaskBlogPostCommentDataInfo comment;
    comment.ServerCommentId = QStringLiteral("c-17");
    comment.DBBlogListId = 42;
    TKibRoTaskBlogPostCommentDataInfo commentCopy;
    commentCopy.SetDataText(comment.GetDataText());
    EXPECT_EQ(commentCopy.ServerCommentId, QStringLiteral("c-17"));
    EXPECT_EQ(commentCopy.DBBlogListId, 42);
}

TEST(TaskDataTest, MessageWithLineBreaksAndEqualsCannotInjectKeys) {
    // A server's error text that tries to switch the job to "published".
    TKibRoTaskPublishBlogPostDataInfo source;
    source.DetailedMessage =
        QStringLiteral("bad\r\nPublish=-1\nErrorType=0\rPermalink=http://evil");
    // Here %0A is plain text and must come back as three characters, not as a line break.
    source.BriefMessage = QStringLiteral("a=b %0A");
    const QString text = source.GetDataText();
    // Six lines for numbers and flags plus the two messages make eight; an unescaped CR LF inside
    // DetailedMessage would make nine.
    EXPECT_EQ(text.count(QStringLiteral("\r\n")), 8);  // one line per saved key
    TKibRoTaskPublishBlogPostDataInfo copy;
    copy.SetDataText(text);
    EXPECT_FALSE(copy.Publish);
    EXPECT_EQ(copy.Permalink, QString());
    EXPECT_EQ(copy.DetailedMessage, source.DetailedMessage);
    EXPECT_EQ(copy.BriefMessage, source.BriefMessage);
}

TEST(TaskDataTest, LoadingRules) {
    TKibRoTaskPublishBlogPostDataInfo data;
    // A line without a separator, one with an empty name and one with an unknown key are passed
    // over without an exception.
    data.SetDataText(
        QStringLiteral("BlogSignatureText=4\r\nno separator\r\n=7\r\n"
                       "BlogSignatureText=9\r\nUnknownKey=1\r\n"));
    EXPECT_EQ(data.BlogSignatureText, 4);  // the first value wins for both lines

    struct TBoolCase {
        const char* Text;
        bool Expected;
    };
    // A flag accepts numbers, where 5 counts as true just like -1, and also the words True and
    // false.
    for (const TBoolCase& c : {TBoolCase{"-1", true}, TBoolCase{"0", false}, TBoolCase{"5", true},
                               TBoolCase{"True", true}, TBoolCase{"false", false}}) {
        TKibRoTaskPublishBlogPostDataInfo flags;
        flags.SetDataText(QStringLiteral("Publish=") + QLatin1String(c.Text));
        EXPECT_EQ(flags.Publish, c.Expected) << c.Text;
    }
    TKibRoTaskPublishBlogPostDataInfo bad;
    // A known key whose value does not convert raises instead of falling back to a default.
    EXPECT_THROW(bad.SetDataText(QStringLiteral("Publish=yes")), EConvertError);
    EXPECT_THROW(bad.SetDataText(QStringLiteral("ErrorType=x")), EConvertError);
    TKibRoTaskSpecializeDataInfo base;
    EXPECT_THROW(base.SetDataText(QStringLiteral("ErrorType=1.5")), EConvertError);
    EXPECT_NO_THROW(base.SetDataText(QStringLiteral("Publish=yes")));  // not a key of the base
}

TEST(TaskDataTest, EmptyTextRemovesItsLine) {
    TKibRoTaskSpecializeDataInfo data;
    data.SetText(QStringLiteral("A"), QStringLiteral("1"));
    data.SetText(QStringLiteral("B"), QStringLiteral("2"));
    // Names match without regard to case, so this replaces the entry of A in its place and the
    // list keeps two entries.
    data.SetText(QStringLiteral("a"), QStringLiteral("3"));
    EXPECT_EQ(data.Values(), QStringList({"a=3", "B=2"}));  // the new spelling of the name
    data.SetText(QStringLiteral("A"), QString());
    EXPECT_EQ(data.Values(), QStringList({"B=2"}));
}

TEST(MemoryStreamTest, AvatarIsACopyAndNilLeavesTheEntry) {
    TVeyMicroBlogFocusFriendDataController controller;
    controller.Add({});
    EXPECT_FALSE(controller.FocusFriends[0].Avatar);
    controller.SetAvatar(0, nullptr);
    EXPECT_FALSE(controller.FocusFriends[0].Avatar);

    QBuffer source;
    source.open(QIODevice::ReadWrite);
    source.write("PNG1");
    // The buffer's position is at its end, 4, after the write, so the copy must cover the whole
    // stream and not just what follows the position.
    controller.SetAvatar(0, &source);
    source.seek(0);
    source.write("JPEG");
    ASSERT_TRUE(controller.FocusFriends[0].Avatar);
    EXPECT_EQ(controller.FocusFriends[0].Avatar->GetStream()->data(), QByteArray("PNG1"));

    TVeyMicroBlogFocusFriendInfoRec withAvatar;
    withAvatar.Avatar = TKibMemoryStream::CopyOf(source);
    controller.Add(withAvatar);
    // Add copies the stream of the record it is given too: the pointers differ while the bytes are
    // equal.
    EXPECT_NE(controller.FocusFriends[1].Avatar, withAvatar.Avatar);
    EXPECT_EQ(controller.FocusFriends[1].Avatar->GetStream()->data(), QByteArray("JPEG"));
}

TEST(MemoryStreamTest, LoadFromMissingFileRaisesAndIndexOfUnknownIsMinusOne) {
    IPtr<TKibMemoryStream> stream = MakeInterfaced<TKibMemoryStream>();
    EXPECT_THROW(stream->LoadFromFile(QStringLiteral("/nonexistent/file.png")), Exception);

    TKibMicroBlogServiceProviderController providers;
    EXPECT_EQ(providers.IndexOf(3), -1);
    // Both providers have ProviderId 3. IndexOf(3) then gives 7, the IconIndex of the first match,
    // and not its list position 0.
    for (const auto& [name, icon] : {std::pair{"a", 7}, {"b", 8}}) {
        TVeyMicroBlogServerInfoRec provider;
        provider.ProviderId = 3;
        provider.Name = QString::fromLatin1(name);
        provider.IconIndex = icon;
        providers.Providers.append(provider);
    }
    EXPECT_EQ(providers.IndexOf(3), 7);
    EXPECT_EQ(providers.IndexOf(4), -1);
}

}  // namespace
