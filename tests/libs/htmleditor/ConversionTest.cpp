// The content converter over the fixtures of tests/data/htmleditor: each row
// names a conversion, its input, the fake host's answers and what comes out.
#include "../../app/editor/TestEmoticon.h"
#include "JebHTMLAnalysis.h"
#include "JebHTMLEditorIds.h"
#include "TestPaths.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

const QString kDataDir = TestDataDir() + QStringLiteral("/htmleditor");

QJsonObject ReadJson(const QString& name) {
    QFile file(kDataDir + u'/' + name);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
    return QJsonDocument::fromJson(file.readAll()).object();
}

// Placeholders of the fixtures: the fixed ids and the data folder.
QString Expand(QString text) {
    text.replace(QStringLiteral("{PH}"), QLatin1String(JebHTMLEditorIds::PictureHostId));
    text.replace(QStringLiteral("{LH}"), QLatin1String(JebHTMLEditorIds::LinkHostId));
    text.replace(QStringLiteral("{DATA}"), kDataDir);
    return text;
}

IPtr<TTestEmoticonInfo> Emoticon(int id, const QString& name, const QString& file) {
    auto emoticon = MakeInterfaced<TTestEmoticonInfo>();
    emoticon->Id = id;
    emoticon->Names << name;
    emoticon->LocalPath = file;
    return emoticon;
}

// The host's side: a store of pictures and emoticons it answers from, and
// numbers handed out from 1 in the order asked.
class TFakeHost {
public:
    explicit TFakeHost(const QJsonObject& host) : host_(host) {}

    void Attach(TJebHTMLAnalysis& analysis, bool handlers) {
        TJovDefaultFontRec font;
        font.StoredFont.Name = host_[QStringLiteral("storedFont")].toString();
        analysis.SetDefaultFont(font);
        TJebTempInfoRec temp;
        temp.IntroImageFile = host_[QStringLiteral("introImage")].toString();
        analysis.SetTempInfo(temp);
        if (!handlers)
            return;
        analysis.SetOnGetPictureById([this](int32_t key, bool& found, TJovArticlePictureRec& r) {
            found = Lookup(QStringLiteral("key"), key, r);
        });
        analysis.SetOnGetPictureByStoreId(
            [this](int32_t id, bool& found, TJovArticlePictureRec& r) {
                found = Lookup(QStringLiteral("storeId"), id, r);
            });
        analysis.SetOnGetPictureBySource(
            [this](const QString& source, int32_t, TJovArticlePictureRec& r, bool& found) {
                found = Lookup(QStringLiteral("source"), source, r);
            });
        analysis.SetOnGetPictureByFile(
            [this](const QString& file, int32_t& result, int32_t, TJovArticlePictureRec& r) {
                result = Lookup(QStringLiteral("localFile"), file, r) ||
                         Lookup(QStringLiteral("source"), file, r);
            });
        analysis.SetOnGetNextPictureNumber([this](int32_t& number) { number = ++lastNumber_; });
        analysis.SetOnGetEmoticonByTag([this](const QString& id, IPtr<IJovEmoticonInfo>& e) {
            for (const auto v : host_[QStringLiteral("emoticons")].toArray()) {
                const QJsonObject o = v.toObject();
                if (QString::number(o[QStringLiteral("id")].toInt()) == id)
                    e = Emoticon(o[QStringLiteral("id")].toInt(),
                                 o[QStringLiteral("name")].toString(),
                                 o[QStringLiteral("localFile")].toString());
            }
        });
        analysis.SetOnGetEmoticonURL([this](const QString& id, QString& address) {
            for (const auto v : host_[QStringLiteral("emoticons")].toArray())
                if (QString::number(v[QStringLiteral("id")].toInt()) == id)
                    address = v[QStringLiteral("url")].toString();
        });
    }
    void RestartNumbers() { lastNumber_ = 0; }

private:
    bool Lookup(const QString& field, const QJsonValue& wanted, TJovArticlePictureRec& r) const {
        for (const auto v : host_[QStringLiteral("pictures")].toArray()) {
            const QJsonObject o = v.toObject();
            if (o[field] != wanted || (wanted.isString() && wanted.toString().isEmpty()))
                continue;
            // A picture the host no longer has: reported, not found.
            if (o[QStringLiteral("missing")].toBool()) {
                r.Picture.PictureKind = 4;
                return false;
            }
            r.ItemId = o[QStringLiteral("key")].toInt();
            r.Picture.PhotoId = o[QStringLiteral("storeId")].toInt();
            r.Picture.Name = o[QStringLiteral("name")].toString();
            r.Picture.LocalFile = o[QStringLiteral("localFile")].toString();
            r.Picture.Source = o[QStringLiteral("source")].toString();
            r.Picture.PictureKind = uint8_t(o[QStringLiteral("kind")].toInt());
            r.Picture.Height = o[QStringLiteral("height")].toInt();
            r.Picture.Width = o[QStringLiteral("width")].toInt();
            return true;
        }
        return false;
    }

    QJsonObject host_;
    int32_t lastNumber_ = 0;
};

QJsonArray PictureList(const TJovArticlePictureArray& pictures) {
    QJsonArray out;
    for (const auto& p : pictures) {
        QJsonObject o;
        o[QStringLiteral("key")] = p.ItemId;
        o[QStringLiteral("storeId")] = p.Picture.PhotoId;
        o[QStringLiteral("kind")] = p.Picture.PictureKind;
        o[QStringLiteral("height")] = p.Picture.Height;
        o[QStringLiteral("width")] = p.Picture.Width;
        o[QStringLiteral("shown")] =
            QStringLiteral("%1x%2").arg(p.Picture.DisplayHeight).arg(p.Picture.DisplayWidth);
        o[QStringLiteral("sizeMark")] = p.Picture.SecondByte;
        o[QStringLiteral("link")] = p.Picture.Link.LinkMarker;
        o[QStringLiteral("href")] = p.Picture.Link.LinkText2;
        out.append(o);
    }
    return out;
}

QString RunConversion(TJebHTMLAnalysis& a, const QString& conversion, const QString& input,
                      TJovArticlePictureArray& pictures) {
    if (conversion == u"ContentToDesignHTML")
        return a.ContentToDesignHTML(input);
    if (conversion == u"ContentToSourceHTML")
        return a.ContentToSourceHTML(input);
    if (conversion == u"DesignToSourceHTML")
        return a.DesignToSourceHTML(input);
    if (conversion == u"SourceToDesignHTML")
        return a.SourceToDesignHTML(input);
    if (conversion == u"DesignToContentHTML")
        return a.DesignToContentHTML(input, pictures);
    if (conversion == u"SourceToContentHTML")
        return a.SourceToContentHTML(input, pictures);
    if (conversion == u"ContentToPublishHTML")
        return a.ContentToPublishHTML(input);
    if (conversion == u"ContentToExportHTML")
        return a.ContentToExportHTML(input, pictures);
    if (conversion == u"DesignToFileHTML")
        return a.DesignToFileHTML(input);
    if (conversion == u"SourceToFileHTML")
        return a.SourceToFileHTML(input);
    if (conversion == u"SplitAtIntroFlag") {
        QString before;
        QString after;
        const bool found = a.SplitAtIntroFlag(input, before, after);
        return QStringLiteral("%1|%2|%3").arg(found ? u"found" : u"none", before, after);
    }
    if (conversion == u"FinishHTML")
        return a.FinishHTML(1, input);
    if (conversion == u"LoadHTMLFile") {
        QString html;
        QString text;
        a.LoadHTMLFile(kDataDir + QStringLiteral("/page/article.html"), input, html, text);
        return html;
    }
    if (conversion == u"GetPlainText")
        return a.GetPlainText(input);
    if (conversion == u"PlainTextToHTML") {
        QString html;
        QString text;
        a.PlainTextToHTML(input, html, text);
        return html + u'|' + text;
    }
    ADD_FAILURE() << "unknown conversion " << conversion.toStdString();
    return {};
}

void InstallHook(TJebHTMLAnalysis& a, const QString& hook) {
    if (hook == u"rewrite")
        a.SetOnProcessHTML([](int32_t, QString& html, int32_t) {
            // The host never sees a style element it could break.
            EXPECT_FALSE(html.contains(QStringLiteral("<style"), Qt::CaseInsensitive));
            html.replace(QStringLiteral("old"), QStringLiteral("new"));
        });
    else if (hook == u"lose-marker")
        a.SetOnProcessHTML([](int32_t, QString& html, int32_t) { html = QStringLiteral("x"); });
}

TEST(ContentConverter, FixtureRows) {
    const QJsonObject fixture = ReadJson(QStringLiteral("conversions.json"));
    const QJsonArray cases = fixture[QStringLiteral("cases")].toArray();
    ASSERT_FALSE(cases.isEmpty());
    for (const auto v : cases) {
        const QJsonObject row = v.toObject();
        const QString name = row[QStringLiteral("name")].toString();
        SCOPED_TRACE(name.toStdString());
        TJebHTMLAnalysis analysis;
        TFakeHost host(fixture[QStringLiteral("host")].toObject());
        host.Attach(analysis, row[QStringLiteral("handlers")].toBool(true));
        InstallHook(analysis, row[QStringLiteral("hook")].toString());
        TJovArticlePictureArray pictures;
        const QString out =
            RunConversion(analysis, row[QStringLiteral("conversion")].toString(),
                          Expand(row[QStringLiteral("input")].toString()), pictures);
        EXPECT_EQ(out.toStdString(),
                  Expand(row[QStringLiteral("expected")].toString()).toStdString());
        if (row.contains(QStringLiteral("pictures"))) {
            EXPECT_EQ(
                QJsonDocument(PictureList(pictures)).toJson(QJsonDocument::Compact).toStdString(),
                QJsonDocument(row[QStringLiteral("pictures")].toArray())
                    .toJson(QJsonDocument::Compact)
                    .toStdString());
        }
    }
}

// Saved -> WYSIWYG -> source -> WYSIWYG -> saved gives the saved form back.
TEST(ContentConverter, CorpusSurvivesTheViews) {
    const QJsonObject fixture = ReadJson(QStringLiteral("conversions.json"));
    const QStringList files =
        QDir(kDataDir + QStringLiteral("/corpus")).entryList({QStringLiteral("*.html")});
    ASSERT_FALSE(files.isEmpty());
    for (const QString& name : files) {
        SCOPED_TRACE(name.toStdString());
        QFile file(kDataDir + QStringLiteral("/corpus/") + name);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QString saved = QString::fromUtf8(file.readAll()).trimmed();
        TJebHTMLAnalysis analysis;
        TFakeHost host(fixture[QStringLiteral("host")].toObject());
        host.Attach(analysis, true);
        const QString design = analysis.ContentToDesignHTML(saved);
        const QString source = analysis.DesignToSourceHTML(design);
        const QString again = analysis.SourceToDesignHTML(source);
        TJovArticlePictureArray pictures;
        EXPECT_EQ(analysis.DesignToContentHTML(again, pictures).toStdString(), saved.toStdString())
            << "design: " << design.toStdString() << "\nsource: " << source.toStdString();
    }
}

TEST(ContentConverter, LoadingTakesThePictureListAndTheStreamsEncoding) {
    TJebHTMLAnalysis analysis;
    TJovArticlePictureRec rec;
    rec.ItemId = 1;
    rec.Picture.PhotoId = 7;
    rec.Picture.Name = QStringLiteral("a.jpg");
    rec.Picture.LocalFile = QStringLiteral("/w/a.jpg");
    rec.Picture.Source = QStringLiteral("http://example.com/a.jpg");
    rec.Picture.PictureKind = 2;
    const QString saved = QStringLiteral("<p>\u00e9<img src=\"http://example.com/a.jpg\"></p>");
    const QString expected = QStringLiteral("<body><p>\u00e9<img src=\"/w/a.jpg\"></p></body>");
    for (const QByteArray& bytes :
         {QByteArray("\xEF\xBB\xBF") + saved.toUtf8(),
          QByteArray(reinterpret_cast<const char*>(saved.utf16()), saved.size() * 2)}) {
        QBuffer stream;
        stream.setData(bytes);
        // No handler: the picture is known only through the list.
        EXPECT_EQ(analysis.LoadDesignContent(stream, {rec}), expected);
        EXPECT_EQ(analysis.PhotoQueue().Count(), 1);
    }
}

}  // namespace

namespace {

TEST(ContentConverter, EntitiesBodiesAndPlainText) {
    EXPECT_EQ(TJebHTMLAnalysis::EncodeEntities(QStringLiteral("\u00a9 \u00d8\u00f1 \u00e9 <")),
              QStringLiteral("&copy; &Oslash;&ntilde; \u00e9 <"));
    TJebHTMLAnalysis analysis;
    const std::pair<const char*, const char*> bodies[] = {
        {"<html><BODY class=x>in<b>side</b></BODY></html>", "in<b>side</b>"},
        {"<body>no end", "no end"},
        {"just text", "just text"},
    };
    for (const auto& [in, out] : bodies)
        EXPECT_EQ(analysis.ExtractBody(QString::fromUtf8(in), false), QString::fromUtf8(out)) << in;
    EXPECT_EQ(analysis.ExtractBody(QStringLiteral("<p>a</p>"), true), QStringLiteral("<p>a</p>"));

    QString html;
    QString text;
    analysis.GetTextAndPlainText(QStringLiteral("<p>a</p><p>b</p>"), html, text);
    EXPECT_EQ(html, QStringLiteral("<p>a</p><p>b</p>"));
    EXPECT_EQ(text, QStringLiteral("ab"));
    EXPECT_EQ(analysis.GetDocumentText(QStringLiteral("<p>a</p>b")), QStringLiteral("a\r\nb"));
    EXPECT_EQ(analysis.ContentToDesignHTML(QString()), QString());
}

TEST(ContentConverter, AddPictureByFileRetriesWithoutTheQuery) {
    TJebHTMLAnalysis analysis;
    TJovArticlePictureRec picture;
    EXPECT_FALSE(analysis.AddPictureByFile(QStringLiteral("/w/a.jpg"), picture));  // no handler
    QStringList asked;
    analysis.SetOnGetPictureByFile(
        [&](const QString& file, int32_t& result, int32_t, TJovArticlePictureRec& r) {
            asked << file;
            result = file == u"/w/a.jpg";
            if (result) {
                r.Picture.PhotoId = 7;
                r.Picture.LocalFile = file;
                r.Picture.PictureKind = 4;
            }
        });
    ASSERT_TRUE(analysis.AddPictureByFile(QStringLiteral("/w/a.jpg?v=3"), picture));
    EXPECT_EQ(asked, (QStringList{"/w/a.jpg?v=3", "/w/a.jpg"}));
    EXPECT_EQ(picture.Picture.PhotoId, 7);
    EXPECT_EQ(analysis.PhotoQueue().Count(), 1);
}

}  // namespace
