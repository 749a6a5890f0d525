#include "JovContentMarkers.h"

#include <gtest/gtest.h>

namespace {

using namespace JovContentMarkers;

TEST(JovContentMarkers, AddressMarkerParse) {
    struct Case {
        const char* name;
        const char* address;
        TJovMarkerKind kind;
        const char* text;
        int number, height, width;
    };
    const Case cases[] = {
        {"lower-case picture with sizes", "[p:7](H:10, W:20)", TJovMarkerKind::Picture, "7", 7, 10,
         20},
        {"unknown letter", "[x:7]", TJovMarkerKind::None, "", 0, 0, 0},
        {"saved picture", "[P:12](H:40, W:60)", TJovMarkerKind::Picture, "12", 12, 40, 60},
        {"emoticon with name", "[E:5]smile.gif", TJovMarkerKind::Emoticon, "5", 5, 0, 0},
        {"lower-case emoticon", "[e:9]", TJovMarkerKind::Emoticon, "9", 9, 0, 0},
        {"placeholder address", "jebhttp://6E0F/[P:3]a.jpg", TJovMarkerKind::Picture, "3", 3, 0, 0},
        {"no closing bracket", "[P:12", TJovMarkerKind::None, "", 0, 0, 0},
        {"closing bracket before the opening one", "a]b[p:3]", TJovMarkerKind::None, "", 0, 0, 0},
        {"no colon", "[P12]", TJovMarkerKind::None, "", 0, 0, 0},
        {"bracket too early", "[p]", TJovMarkerKind::None, "", 0, 0, 0},
        {"empty marker text", "[p:]", TJovMarkerKind::Picture, "", 0, 0, 0},
        {"plain address", "http://example.org/a.png", TJovMarkerKind::None, "", 0, 0, 0},
        {"empty", "", TJovMarkerKind::None, "", 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TJovContentMarkerRec marker = ParseAddressMarker(QString::fromUtf8(c.address));
        EXPECT_EQ(marker.Kind, c.kind);
        EXPECT_EQ(marker.Text, QString::fromUtf8(c.text));
        EXPECT_EQ(marker.Number, c.number);
        EXPECT_EQ(marker.Height, c.height);
        EXPECT_EQ(marker.Width, c.width);
    }
}

TEST(JovContentMarkers, WrittenAddressesParseBack) {
    EXPECT_EQ(SavedPictureAddress(12, 40, 60), QStringLiteral("[P:12](H:40, W:60)"));
    EXPECT_EQ(LocalPicturePublishAddress(4), QStringLiteral("jebhttp://P:4"));
    EXPECT_EQ(SavedEmoticonAddress(205, QStringLiteral("Sun")), QStringLiteral("[E:205]Sun"));
    const QString placeholder = PicturePlaceholderAddress(12, QStringLiteral("a.jpg"));
    EXPECT_EQ(placeholder,
              QStringLiteral("jebhttp://") + QLatin1StringView(PictureHostId) + "/[P:12]a.jpg");

    const TJovContentMarkerRec saved = ParseAddressMarker(SavedPictureAddress(12, 40, 60));
    EXPECT_EQ(saved.Number, 12);
    EXPECT_EQ(saved.Height, 40);
    EXPECT_EQ(saved.Width, 60);
    EXPECT_EQ(ParseAddressMarker(placeholder).Number, 12);
    EXPECT_EQ(ParseAddressMarker(SavedEmoticonAddress(7, "x")).Kind, TJovMarkerKind::Emoticon);
}

TEST(JovContentMarkers, FixedIdentifiersAreUpperHex) {
    for (const char* id : {PictureHostId, PendingPictureId}) {
        const QString text = QString::fromLatin1(id);
        EXPECT_EQ(text.size(), 32);
        for (const QChar ch : text)
            EXPECT_TRUE(ch.isDigit() || (ch >= u'A' && ch <= u'F')) << id;
    }
}

TEST(JovContentMarkers, ItemKindWordsAreExact) {
    EXPECT_EQ(ItemKindCode(QStringLiteral("linkURL")), 6);
    EXPECT_EQ(ItemKindCode(QStringLiteral("LinkURL")), 0);
    EXPECT_EQ(ItemKindCode(QStringLiteral("")), 0);
    EXPECT_EQ(ItemKindCode(QStringLiteral("imgEmbed")), 0);
    for (int code = 1; code < ItemKindCount; ++code)
        EXPECT_EQ(ItemKindCode(ItemKindWord(code)), code);
    EXPECT_EQ(ItemKindWord(0), QString());
    EXPECT_EQ(ItemKindWord(14), QString());
    EXPECT_EQ(ItemKindWord(-1), QString());
}

TEST(JovContentMarkers, PendingFileState) {
    const QString downloading = DownloadingFileName();
    const QString failed = FailedFileName();
    EXPECT_EQ(downloading, "Downloading{" + QLatin1StringView(PendingPictureId) + "}.png");
    struct Case {
        const char* name;
        QString path;
        int state;
    };
    const Case cases[] = {
        {"downloading, bare", downloading, 1},
        {"downloading in a folder", "/tmp/pics/" + downloading, 1},
        {"failed in a backslash folder", "C:\\Pics\\" + failed, 2},
        {"other case of the name", downloading.toLower(), 0},
        {"other file", QStringLiteral("/tmp/a.png"), 0},
        {"empty", QString(), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PictureFileState(c.path), c.state);
    }
}

TEST(JovContentMarkers, LegacyEmoticonAndHyperlinkTexts) {
    struct Case {
        const char* name;
        QString (*convert)(const QString&);
        const char* text;
        const char* expected;
    };
    const Case cases[] = {
        {"emoticon with id and entries", ConvertLegacyEmoticonTag, "[emo7]|name=smile|x",
         "type=emo|id=7|name=smile|"},
        {"emoticon without a closing bracket", ConvertLegacyEmoticonTag, "abcdef|g", "type=emo"},
        {"emoticon bracket and no bar", ConvertLegacyEmoticonTag, "[emo12]", "type=emo|id=12"},
        {"short emoticon text", ConvertLegacyEmoticonTag, "a|bc", "type=emo|b"},
        {"empty emoticon text", ConvertLegacyEmoticonTag, "", "type=emo"},
        {"three-character link head", ConvertLegacyHyperlinkTag, "[U]http://a/",
         "type=linkURL|href=http://a/"},
        {"new-window link", ConvertLegacyHyperlinkTag, "[U01]http://a/",
         "type=linkURL|target=_blank|href=http://a/"},
        {"bookmark with title", ConvertLegacyHyperlinkTag, "[B00]#top[VeyAltText]To the top",
         "type=linkBookmark|href=#top|title=To the top"},
        {"file link", ConvertLegacyHyperlinkTag, "[F]/a.txt", "type=linkFile|href=/a.txt"},
        {"mail link", ConvertLegacyHyperlinkTag, "[E]me@x", "type=linkEmail|href=me@x"},
        {"unknown kind letter", ConvertLegacyHyperlinkTag, "[Z]x", "type=|href=x"},
        {"empty link text", ConvertLegacyHyperlinkTag, "", "type=|href="},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.convert(QString::fromUtf8(c.text)), QString::fromUtf8(c.expected));
    }
}

TEST(JovContentMarkers, LegacyPictureTexts) {
    struct Case {
        const char* name;
        const char* text;
        bool converted;
        const char* expected;
    };
    const Case cases[] = {
        {"id only", "[pic12]", true, "type=imgEmbed|photoid=12|src="},
        {"prefix in capitals", "[PIC3]|ab|http://x/a.jpg", true,
         "type=imgEmbed|photoid=3|src=http://x/a.jpg"},
        {"no second bar", "[pic4]|xyz", true, "type=imgEmbed|photoid=4|src=yz"},
        {"no closing bracket", "[pic9", true, "type=imgEmbed|photoid=9|src="},
        {"other prefix", "[img1]", false, ""},
        {"current tag", "jebttype=imgWebLink|jebtversion=1", false, ""},
        {"empty", "", false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QString converted = QStringLiteral("stale");
        EXPECT_EQ(ConvertLegacyPictureTag(QString::fromUtf8(c.text), converted), c.converted);
        EXPECT_EQ(converted, QString::fromUtf8(c.expected));
    }
}

}  // namespace
