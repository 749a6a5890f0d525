/*
 * Checks the tag text of editor items: name=value entries joined by '|', which
 * TJovEditorTagUtilsClass parses, edits, builds and reads back. Two tests take their expectations
 * from data files, a tab-separated table whose first field picks the operation and a golden file
 * with one line per built tag; the others state them inline. Picture, Link and HappyEmoticon
 * supply fixed records to the build tests, so a changed value there also changes the lines the
 * golden file must hold.
 */
#include "../TestEmoticon.h"
#include "Exception.h"
#include "JovEditorTagUtils.h"
#include "JovEditorTypes.h"
#include "TestPaths.h"

#include <gtest/gtest.h>
#include <QBuffer>
#include <QFile>
#include <QTextStream>

#include <functional>

namespace {

QString DataFile(const char* name) {
    return TestDataDir() + QStringLiteral("/editor/") + QLatin1String(name);
}

// A file that cannot be opened is recorded as a non-fatal failure, because a gtest ASSERT cannot
// be used in a function that returns a value. The caller then gets an empty list and stops at its
// own size check.
QStringList ReadLines(const QString& path) {
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text)) << path.toStdString();
    QStringList lines;
    QTextStream in(&file);
    in.setEncoding(QStringConverter::Utf8);
    // A newline at the end of the file gives no extra empty line, so the golden file, which is
    // written with one, still has as many lines as there were tags.
    while (!in.atEnd())
        lines.append(in.readLine());
    return lines;
}

// Every row of the table that Free Pascal's string list wrote.
TEST(EditorTagList, MatchesTheFreePascalStringList) {
    const QStringList rows = ReadLines(DataFile("taglist_table.txt"));
    // The floor keeps the test from passing on an empty or cut-off table, for which the loop would
    // check little or nothing.
    ASSERT_GT(rows.size(), 40);
    for (const QString& row : rows) {
        SCOPED_TRACE(row.toStdString());
        // The split keeps empty fields, so a row can give an empty text or value between two tabs
        // without shifting the fields after it.
        const QStringList f = row.split(u'\t');
        TJovEditorTagUtilsClass tag;
        const QString op = f[0];
        if (op == u"parse") {
            tag.SetText(f[1]);
            // This has to be fatal, because the loop below derives field positions from the count
            // and would run past the end of the row if the count were too large.
            ASSERT_EQ(tag.GetCount(), f[2].toInt());
            // The names and values stand in groups of three: entry 0 is read from fields 4 and 5,
            // entry 1 from 7 and 8. The first field of a group, 3 or 6, is not compared.
            for (int i = 0; i < tag.GetCount(); ++i) {
                EXPECT_EQ(tag.GetNameAt(i), f[4 + 3 * i]) << "name " << i;
                EXPECT_EQ(tag.GetValueAt(i), f[5 + 3 * i]) << "value " << i;
            }
        } else if (op == u"write") {
            tag.SetText(f[1]);
            EXPECT_EQ(tag.GetText(), f[2]);
        } else if (op == u"get") {
            tag.SetText(f[1]);
            EXPECT_EQ(tag.GetValue(f[2]), f[3]);
        } else if (op == u"set") {
            tag.SetText(f[1]);
            tag.SetValue(f[2], f[3]);
            EXPECT_EQ(tag.GetText(), f[4]);
        } else if (op == u"setat") {
            tag.SetText(f[1]);
            tag.SetValueAt(f[2].toInt(), f[3]);
            EXPECT_EQ(tag.GetText(), f[4]);
        } else if (op == u"build") {
            // A build row has three slots, and "-" marks an unused one, so that an empty field can
            // still mean an empty entry. The slots "a=1", "-" and "" give two entries, the second
            // of them empty.
            QStringList entries;
            for (int i = 1; i <= 3; ++i) {
                if (f[i] != u"-")
                    entries.append(f[i]);
            }
            EXPECT_EQ(TJovEditorTagUtilsClass::JoinDelimited(entries), f[4]);
        } else {
            // A blank line ends up here too, since splitting it gives one empty field, which
            // matches no operation.
            ADD_FAILURE() << "unknown row";
        }
    }
}

// Setting an empty value deletes an entry instead of leaving "title=" behind. The name is matched
// without regard to case, and just the first match goes: "TITLE" removes title=Old while
// title=Second stays.
TEST(EditorTagList, EmptyValueRemovesTheEntry) {
    TJovEditorTagUtilsClass tag;
    tag.SetText(QStringLiteral("href=x|title=Old|title=Second"));
    tag.SetValue(QStringLiteral("TITLE"), QString());
    EXPECT_EQ(tag.GetText(), QStringLiteral("href=x|title=Second"));
    // Deleting a name that is not there must add nothing, so the count stays at 2.
    tag.SetValue(QStringLiteral("missing"), QString());
    EXPECT_EQ(tag.GetCount(), 2);
    // The written name takes the case it was written with.
    tag.SetValue(QStringLiteral("HREF"), QStringLiteral("y"));
    EXPECT_EQ(tag.GetText(), QStringLiteral("HREF=y|title=Second"));
}

// An entry that holds a pipe or a quote is quoted as a whole, name included, and the quotes inside
// it are doubled. Quoting the value alone would not give the text expected here.
TEST(EditorTagList, ValueWithPipeAndQuotesSurvivesWriteAndRead) {
    TJovEditorTagUtilsClass tag;
    tag.SetValue(QStringLiteral("href"), QStringLiteral("a|b"));
    tag.SetValue(QStringLiteral("title"), QStringLiteral("say \"hi\""));
    const QString text = tag.GetText();
    EXPECT_EQ(text, QStringLiteral("\"href=a|b\"|\"title=say \"\"hi\"\"\""));
    // The text is read by a fresh object, so the values can come from the text alone and not from
    // what was set before.
    TJovEditorTagUtilsClass back;
    back.ParseTag(text);
    EXPECT_EQ(back.GetValue(QStringLiteral("href")), QStringLiteral("a|b"));
    EXPECT_EQ(back.GetValue(QStringLiteral("title")), QStringLiteral("say \"hi\""));
}

// The six words are case-sensitive and not trimmed: "True" is accepted while "true", "TRUE" and "
// 1" are errors. An empty value is an error as well, not false.
TEST(EditorTagValues, BooleansAcceptSixWordsExactly) {
    const struct {
        const char* text;
        int expected;  // -1: conversion error
    } cases[] = {{"Y", 1},  {"True", 1}, {"1", 1},     {"N", 0},     {"False", 0},
                 {"0", 0},  {"y", -1},   {"true", -1}, {"TRUE", -1}, {"yes", -1},
                 {"2", -1}, {"", -1},    {" 1", -1},   {"false", -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        TJovEditorTagUtilsClass tag;
        tag.SetText(QStringLiteral("flag=") + QLatin1String(c.text));
        if (c.expected < 0) {
            // The catch block is needed because the message is checked along with the type.
            // ADD_FAILURE covers a call that returns normally, which would otherwise pass
            // unnoticed.
            try {
                (void)tag.GetBoolean(QStringLiteral("flag"));
                ADD_FAILURE() << "no error";
            } catch (const EConvertError& e) {
                EXPECT_EQ(e.Message(), QStringLiteral("Error converting string to boolean."));
            }
            EXPECT_THROW((void)tag.GetBooleanAt(0), EConvertError);
        } else {
            EXPECT_EQ(tag.GetBoolean(QStringLiteral("flag")), c.expected == 1);
            EXPECT_EQ(tag.GetBooleanAt(0), c.expected == 1);
        }
    }
    // SetBoolean writes 1 and 0. The second argument of BooleanText picks the word pair: with 1
    // true becomes Y, with 2 false becomes False, and GetBoolean accepts both of these words.
    TJovEditorTagUtilsClass tag;
    tag.SetBoolean(QStringLiteral("a"), true);
    tag.SetBoolean(QStringLiteral("b"), false);
    EXPECT_EQ(tag.GetText(), QStringLiteral("a=1|b=0"));
    EXPECT_EQ(TJovEditorTagUtilsClass::BooleanText(true, 1), QStringLiteral("Y"));
    EXPECT_EQ(TJovEditorTagUtilsClass::BooleanText(false, 2), QStringLiteral("False"));
}

// The default comes back for text that is no integer, for an absent name and for an index past the
// end. A fraction is not truncated: "1.5" gives 7 and not 1.
TEST(EditorTagValues, IntegersFallBackToTheDefault) {
    TJovEditorTagUtilsClass tag;
    tag.SetText(QStringLiteral("a=12|b=x|c=-3|d=1.5"));
    EXPECT_EQ(tag.GetInteger(QStringLiteral("a"), 7), 12);
    EXPECT_EQ(tag.GetInteger(QStringLiteral("b"), 7), 7);
    EXPECT_EQ(tag.GetInteger(QStringLiteral("c"), 7), -3);
    EXPECT_EQ(tag.GetInteger(QStringLiteral("d"), 7), 7);
    EXPECT_EQ(tag.GetInteger(QStringLiteral("none"), 7), 7);
    EXPECT_EQ(tag.GetIntegerAt(0, 7), 12);
    EXPECT_EQ(tag.GetIntegerAt(9, 7), 7);
    // These getters take no default. With neither entry in the text both give 0, so a caller
    // cannot tell an absent key from a zero one.
    EXPECT_EQ(tag.GetStoreId(), 0);
    EXPECT_EQ(tag.GetPictureKey(), 0);
}

// The two halves of an entry follow different rules: the name JEBTTYPE matches in any case, but
// the word LinkURL is not linkURL and yields no kind at all.
TEST(EditorTagKinds, KindWordsAreExactAndNamesAreNot) {
    TJovEditorTagUtilsClass tag;
    tag.SetText(QStringLiteral("JEBTTYPE=linkURL"));
    EXPECT_EQ(tag.GetItemKind(), kJovItemLinkURL);
    tag.SetText(QStringLiteral("jebttype=LinkURL"));
    EXPECT_EQ(tag.GetItemKind(), kJovItemNone);
    // GetItemGroup judges the text passed to it, not the one loaded into the object. The start of
    // the word does not decide the group: linkOrigin belongs to the other group although linkURL
    // is a link.
    const struct {
        const char* text;
        int32_t group;
    } groups[] = {
        {"jebttype=imgLocalAlbum", kJovItemGroupImage}, {"jebttype=imgInvalid", kJovItemGroupImage},
        {"jebttype=linkURL", kJovItemGroupLink},        {"jebttype=linkEmail", kJovItemGroupLink},
        {"jebttype=linkOrigin", kJovItemGroupOther},    {"jebttype=emoEmbed", kJovItemGroupOther},
        {"jebttype=videoLink", kJovItemGroupOther},     {"href=x", kJovItemGroupOther}};
    for (const auto& g : groups)
        EXPECT_EQ(tag.GetItemGroup(QLatin1String(g.text)), g.group) << g.text;
    // Zero is the answer for imgLocalAlbum and also for a link or an empty type, so a source kind
    // of 0 does not prove that the item is a picture. Both emoticon words share 5.
    const struct {
        const char* word;
        uint8_t source;
    } sources[] = {{"imgLocalAlbum", 0}, {"imgOnlineAlbum", 1}, {"imgWebLink", 2},
                   {"imgLocalLink", 4},  {"emoEmbed", 5},       {"emoLink", 5},
                   {"imgInvalid", 7},    {"linkURL", 0},        {"", 0}};
    for (const auto& s : sources) {
        tag.SetText(QStringLiteral("jebttype=") + QLatin1String(s.word));
        EXPECT_EQ(tag.GetPictureSourceKind(), s.source) << s.word;
        EXPECT_EQ(tag.IsEmoticonTag(), s.source == 5) << s.word;
    }
}

TEST(EditorTagKinds, HrefKinds) {
    const struct {
        const char* href;
        uint8_t kind;
        const char* address;
    } cases[] = {{"mailto://me@example.org", 3, "mailto://me@example.org"},
                 {"mailto:me@example.org", 0, "mailto:me@example.org"},
                 {"[JEBLTO]http://a.example/", 4, "http://a.example/"},
                 {"[jeblto]http://a.example/", 0, "[jeblto]http://a.example/"},
                 {"https://a.example/", 0, "https://a.example/"},
                 {"", 0, ""}};
    for (const auto& c : cases) {
        TJovEditorTagUtilsClass tag;
        tag.SetValue(QStringLiteral("href"), QLatin1String(c.href));
        // No case expects 99, so a kind that GetHref failed to write would show up, even where the
        // answer is 0.
        uint8_t kind = 99;
        EXPECT_EQ(tag.GetHref(kind), QLatin1String(c.address)) << c.href;
        EXPECT_EQ(kind, c.kind) << c.href;
    }
}

// Kind 3 is lost in a round trip: the built tag has no type entry, and a tag without a type reads
// back as 0.
TEST(EditorTagPictures, SourceKindThreeHasNoTypeAndReadsBackAsZero) {
    TJovArticlePictureRec picture;
    picture.ItemId = 0;
    picture.Picture.PhotoId = 0;
    picture.Picture.PictureKind = 3;
    picture.Picture.LocalFile = QStringLiteral("/p/a.png");
    TJovEditorTagUtilsClass tag;
    EXPECT_EQ(tag.BuildPictureTag(picture),
              QStringLiteral("jebtversion=1|jebtpid=0|jebtdbpid=0|jebtpfile=/p/a.png"));
    TJovEditorTagUtilsClass back;
    // Without a type the text is no current tag, nor an old picture tag.
    EXPECT_FALSE(back.ParsePictureTag(tag.GetText()));
    // A false result from ParsePictureTag does not mean an empty object: the entries of the text
    // are loaded and can still be read by name.
    EXPECT_EQ(back.GetPictureSourceKind(), 0);
    EXPECT_EQ(back.GetValue(QStringLiteral("jebtpfile")), QStringLiteral("/p/a.png"));
    picture.Picture.LocalFile.clear();
    EXPECT_FALSE(tag.BuildPictureTag(picture).contains(u"jebtpfile"));
}

// An old tag such as "[pic12]" becomes the entries photoid=12 and type=imgEmbed. They use the old
// name "type" and not "jebttype", so the parse succeeds while GetItemKind still finds no kind.
TEST(EditorTagPictures, ParseConvertsOldPictureTags) {
    TJovEditorTagUtilsClass tag;
    EXPECT_TRUE(tag.ParsePictureTag(QStringLiteral("[pic12]")));
    EXPECT_EQ(tag.GetValue(QStringLiteral("photoid")), QStringLiteral("12"));
    EXPECT_EQ(tag.GetValue(QStringLiteral("type")), QStringLiteral("imgEmbed"));
    EXPECT_TRUE(tag.GetValue(QStringLiteral("src")).isEmpty());
    EXPECT_EQ(tag.GetItemKind(), kJovItemNone);
    EXPECT_TRUE(tag.ParsePictureTag(QStringLiteral("jebttype=imgWebLink|jebtpid=4")));
    EXPECT_EQ(tag.GetPictureKey(), 4);
    EXPECT_FALSE(tag.ParsePictureTag(QStringLiteral("src=x")));
    // Parsing an empty text fails and also clears the object, so nothing is left of the tag parsed
    // before.
    EXPECT_FALSE(tag.ParsePictureTag(QString()));
    EXPECT_EQ(tag.GetCount(), 0);
}

// A text that already has a jebttype passes through unchanged; the old bracket forms are turned
// into entries. "[U]" in front of an address gives type linkURL, and "[EM:105]" gives the id 105
// even with more text behind the bracket.
TEST(EditorTagLegacy, TypedParsesConvertOnlyTagsWithoutAType) {
    TJovEditorTagUtilsClass tag;
    tag.ParseHyperlinkTag(QStringLiteral("jebttype=linkFile|href=/a"));
    EXPECT_EQ(tag.GetText(), QStringLiteral("jebttype=linkFile|href=/a"));
    tag.ParseHyperlinkTag(QStringLiteral("[U]http://a.example/"));
    EXPECT_EQ(tag.GetValue(QStringLiteral("type")), QStringLiteral("linkURL"));
    EXPECT_EQ(tag.GetValue(QStringLiteral("href")), QStringLiteral("http://a.example/"));
    tag.ParseEmoticonTag(QStringLiteral("jebttype=emoEmbed|jebtpid=105"));
    EXPECT_EQ(tag.GetPictureKey(), 105);
    tag.ParseEmoticonTag(QStringLiteral("[EM:105]x|name=Happyz"));
    EXPECT_EQ(tag.GetValue(QStringLiteral("type")), QStringLiteral("emo"));
    EXPECT_EQ(tag.GetValue(QStringLiteral("id")), QStringLiteral("105"));
}

// The emoticon object as the tag builder sees it.
IPtr<TTestEmoticonInfo> HappyEmoticon() {
    auto emoticon = MakeInterfaced<TTestEmoticonInfo>();
    emoticon->Id = 105;
    emoticon->Names = {QStringLiteral("Happy"), QStringLiteral("Smile")};
    emoticon->Alias = QStringLiteral(":)");
    return emoticon;
}

// The pipe in the source address and the quotes in alt make the built tag go through the quoting
// rules.
TJovArticlePictureRec Picture(uint8_t sourceKind) {
    TJovArticlePictureRec picture;
    picture.ItemId = 3;
    picture.Picture.PhotoId = 42;
    picture.Picture.Name = QStringLiteral("Harbour");
    picture.Picture.LocalFile = QStringLiteral("/pictures/harbour.jpg");
    picture.Picture.Source = QStringLiteral("http://pictures.example/harbour.jpg?size=a|b");
    picture.Picture.PictureKind = sourceKind;
    picture.Picture.Description = QStringLiteral(":)");
    picture.Picture.HTMLAttributes = {
        {QStringLiteral("alt"), QStringLiteral("The \"old\" harbour")},
        {QStringLiteral("align"), QString()},
        {QStringLiteral("width"), QStringLiteral("200")}};
    return picture;
}

TJovHyperlinkInfoRec Link(uint8_t kind) {
    TJovHyperlinkInfoRec link;
    link.LinkMarker = kind;
    link.LinkAttributes = {{QStringLiteral("href"), QStringLiteral("http://a.example/?q=1|2")},
                           {QStringLiteral("title"), QStringLiteral("A")},
                           {QStringLiteral("target"), QString()}};
    return link;
}

// Every tag that a Build writes, against the committed file.
TEST(EditorTagBuild, MatchesTheGoldenFile) {
    // One object builds all the lines, so a Build that kept entries of the former tag would show
    // up as a difference from the golden file.
    TJovEditorTagUtilsClass tag;
    QStringList built;
    // The range goes one past 7, the highest source kind read back in
    // KindWordsAreExactAndNamesAreNot.
    for (uint8_t kind = 0; kind <= 8; ++kind)
        built << QStringLiteral("picture %1\t").arg(kind) + tag.BuildPictureTag(Picture(kind));
    for (uint8_t kind : {0, 1, 2, 3, 4, 255})
        built << QStringLiteral("link %1\t").arg(kind) + tag.BuildHyperlinkTag(Link(kind));
    const IPtr<TTestEmoticonInfo> emoticon = HappyEmoticon();
    built << QStringLiteral("emoticon embedded\t") + tag.BuildEmoticonTag(*emoticon);
    emoticon->ExtraText = QStringLiteral("http://emoticons.example/mood_happy.png");
    built << QStringLiteral("emoticon linked\t") + tag.BuildEmoticonTag(*emoticon);
    // Height comes before width in the arguments. The getters below read the tag still held by the
    // object, so they must run before another Build replaces it.
    built << QStringLiteral("video\t") +
                 tag.BuildVideoTag(QStringLiteral("http://video.example/watch?v=1"), 300, 400);
    EXPECT_EQ(tag.GetVideoURL(), QStringLiteral("http://video.example/watch?v=1"));
    EXPECT_EQ(tag.GetVideoHeight(), 300);
    EXPECT_EQ(tag.GetVideoWidth(), 400);

    const QString golden = DataFile("item_tags_golden.txt");
    // With the variable set, the file is overwritten with the lines just built and then compared
    // with itself, so such a run cannot fail on content. Set it to accept a wanted change, and
    // look at the difference in the file afterwards.
    if (qEnvironmentVariableIsSet("TARNWICK_WRITE_GOLDEN")) {
        QFile out(golden);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write((built.join(u'\n') + u'\n').toUtf8());
    }
    const QStringList expected = ReadLines(golden);
    ASSERT_EQ(built.size(), expected.size());
    for (qsizetype i = 0; i < built.size(); ++i)
        EXPECT_EQ(built[i], expected[i]);
}

TEST(EditorTagBuild, BuiltPictureTagReadsBack) {
    TJovEditorTagUtilsClass tag;
    const QString text = tag.BuildPictureTag(Picture(2));
    TJovEditorTagUtilsClass back;
    ASSERT_TRUE(back.ParsePictureTag(text));
    EXPECT_EQ(back.GetPictureSourceKind(), 2);
    EXPECT_EQ(back.GetPictureKey(), 3);
    EXPECT_EQ(back.GetStoreId(), 42);
    EXPECT_EQ(back.GetValue(QStringLiteral("alt")), QStringLiteral("The \"old\" harbour"));
    // An empty attribute is not kept.
    EXPECT_TRUE(back.GetValue(QStringLiteral("align")).isEmpty());
    // The count is needed beside the lookup, because an absent entry and one with a blank value
    // both read as empty text.
    EXPECT_EQ(back.GetCount(), 7);
}

}  // namespace
