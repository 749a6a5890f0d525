/*
 * Checks the multipart form body writer and the JSON reader, which are independent of each other.
 * The multipart tests add parts, finish the body and compare the bytes read back with golden
 * files, or search them for what a hostile name or value might have left behind. The boundary is
 * random, so expected bytes are made from the body's own boundary. The JSON tests parse a text
 * into a root value and pass that to static lookups. There a missing field gives an empty or
 * undefined result, whereas malformed text throws.
 */
#include "CodePage.h"
#include "Exception.h"
#include "JebMultiPartFormDataStream.h"
#include "KibJSONClass.h"
#include "TestPaths.h"

#include <gtest/gtest.h>
#include <QBuffer>
#include <QFile>
#include <QJsonObject>

namespace {

// The golden files carry a placeholder where the random boundary belongs. Pass the boundary as it
// stands after Finish, since adding parts can change it. A file that can't be opened is reported
// without stopping the test, and the empty bytes then fail the comparison as well.
QByteArray Golden(const char* name, const QString& boundary) {
    QFile file(TestDataDir() + QStringLiteral("/blogservice/") + QLatin1String(name));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
    return file.readAll().replace("{BOUNDARY}", boundary.toLatin1());
}

TEST(MultiPartFormData, FieldsAndFinishGiveTheGoldenBody) {
    TJebMultiPartFormDataStream body;
    body.AddFormField("a", "1");
    body.AddFormField("b", "2");
    body.Finish();
    // Finish leaves the position at the start, so readAll returns the whole body without a seek.
    EXPECT_EQ(body.pos(), 0);
    EXPECT_EQ(body.readAll(), Golden("multipart-fields.golden", body.Boundary()));
    EXPECT_EQ(body.ContentType(), "multipart/form-data; boundary=" + body.Boundary());
    EXPECT_TRUE(body.Boundary().startsWith(QString(27, '-')));
    // 27 dashes and 15 further characters make 42.
    EXPECT_EQ(body.Boundary().size(), 27 + 15);
}

TEST(MultiPartFormData, FilePartsAndUnsafeNamesGiveTheGoldenBody) {
    TJebMultiPartFormDataStream body;
    body.AddFormField("title", "Hi");
    // The explicit length keeps the zero byte and what follows it. Without it the array would end
    // after "PNG".
    QByteArray picture("PNG\0DATA", 8);
    // QBuffer works on the array it is given and doesn't own it, so the picture has to stay alive
    // until it has been read.
    QBuffer pictureStream(&picture);
    pictureStream.open(QIODevice::ReadOnly);
    body.AddFile("pic", "a\"b\r\n.png", &pictureStream, "image/png");
    QBuffer empty;
    empty.open(QIODevice::ReadOnly);
    body.AddFile("empty", "", &empty, "application/octet-stream");
    body.AddFormField("x\"y", "z");
    body.Finish();
    EXPECT_EQ(body.readAll(), Golden("multipart-files.golden", body.Boundary()));
}

TEST(MultiPartFormData, TextPartsUseTheChosenEncoding) {
    const QString value = QStringLiteral(u"博客");
    for (const bool utf8 : {true, false}) {
        SCOPED_TRACE(utf8);
        TJebMultiPartFormDataStream body;
        // The encoding is chosen before the field is added, because the value is encoded as it
        // goes into the body.
        body.SetUTF8(utf8);
        body.AddFormField("v", value);
        const QByteArray expected = utf8 ? value.toUtf8() : EncodeToCodePage(value);
        // Finish has not been called, so the body still ends with the value itself, right after
        // the blank line that closes the part header.
        EXPECT_TRUE(body.data().endsWith("\r\n\r\n" + expected));
    }
}

TEST(MultiPartFormData, BoundaryIsRandomAndNeverInsideAPart) {
    TJebMultiPartFormDataStream first;
    TJebMultiPartFormDataStream second;
    EXPECT_NE(first.Boundary(), second.Boundary());

    // A value that carries the boundary and a part header of its own.
    TJebMultiPartFormDataStream body;
    // Taken before any part is added, so that the field and the file below can both contain the
    // boundary in use.
    const QString guessed = body.Boundary();
    const QString smuggled =
        QStringLiteral("x\r\n--") + guessed +
        QStringLiteral("\r\nContent-Disposition: form-data; name=\"admin\"\r\n\r\n1");
    body.AddFormField("a", "1");
    body.AddFormField("b", smuggled);
    QByteArray picture = ("--" + guessed).toLatin1();
    QBuffer pictureStream(&picture);
    pictureStream.open(QIODevice::ReadOnly);
    body.AddFile("pic", "p.png", &pictureStream, "image/png\r\nX-Injected: 1");
    body.Finish();
    const QByteArray data = body.readAll();
    EXPECT_NE(body.Boundary(), guessed);
    EXPECT_EQ(body.ContentType(), "multipart/form-data; boundary=" + body.Boundary());
    const QByteArray delimiter = "--" + body.Boundary().toLatin1();
    // The old delimiter inside the field and the file doesn't count, since the final boundary
    // differs from it.
    EXPECT_EQ(data.count(delimiter), 4);  // three parts and the closing line
    EXPECT_TRUE(data.contains(smuggled.toLatin1()));
    // The line break is dropped from the content type and the remaining text joins on, so it can't
    // start a header line of its own.
    EXPECT_TRUE(data.contains("Content-Type: image/pngX-Injected: 1\r\n"));
    EXPECT_FALSE(data.contains("\r\nX-Injected"));
}

TEST(JSONReader, DeepNestingIsAnErrorNotACrash) {
    TKibJSONClass json;
    // The brackets balance, so the depth of 30000 is the only reason to refuse the text.
    const QString deep = QString(30000, QLatin1Char('[')) + QString(30000, QLatin1Char(']'));
    EXPECT_THROW((void)json.Parse(deep), Exception);
}

TEST(JSONReader, LooksUpFieldsListsAndChildren) {
    TKibJSONClass json;
    EXPECT_TRUE(json.GetRoot().isUndefined());
    ASSERT_TRUE(
        json.Parse(R"({"id":"123_456","n":123,"big":12345678901,"f":1.5,"ok":true,"nil":null,
                              "obj":{},"data":[{"source":"a.jpg"},2],"from":{"name":"Ann"}})"));
    const QJsonValue root = json.GetRoot();
    struct TCase {
        const char* field;
        const char* text;
    };
    // Field texts follow the JSON spelling: a number beyond 32 bits keeps all its digits and an
    // object comes back as compact JSON. Null and a missing field both read as an empty text.
    for (const TCase& c : {TCase{"id", "123_456"}, TCase{"n", "123"}, TCase{"big", "12345678901"},
                           TCase{"f", "1.5"}, TCase{"ok", "true"}, TCase{"nil", ""},
                           TCase{"missing", ""}, TCase{"from", R"({"name":"Ann"})"}}) {
        EXPECT_EQ(TKibJSONClass::GetFieldText(root, c.field), c.text) << c.field;
    }
    // An object is not a list, so "obj" gives no value, just as a missing field does.
    EXPECT_FALSE(TKibJSONClass::GetList(root, "obj").has_value());
    EXPECT_FALSE(TKibJSONClass::GetList(root, "missing").has_value());
    const auto data = TKibJSONClass::GetList(root, "data");
    ASSERT_TRUE(data.has_value());
    EXPECT_EQ(TKibJSONClass::GetFieldText(TKibJSONClass::FirstChild(*data), "source"), "a.jpg");
    EXPECT_TRUE(TKibJSONClass::FirstChild(TKibJSONClass::GetField(root, "obj")).isUndefined());
    EXPECT_TRUE(TKibJSONClass::FirstChild(QJsonArray()).isUndefined());
    EXPECT_EQ(TKibJSONClass::GetFieldText(TKibJSONClass::GetField(root, "from"), "name"), "Ann");
    EXPECT_TRUE(TKibJSONClass::GetField(root, "missing").isUndefined());
}

TEST(JSONReader, BareValuesEmptyTextsAndErrors) {
    TKibJSONClass json;
    ASSERT_TRUE(json.Parse("true"));
    EXPECT_TRUE(json.GetRoot().isBool() && json.GetRoot().toBool());
    // Blank text is no error: Parse reports success and the root is undefined.
    ASSERT_TRUE(json.Parse(" "));
    EXPECT_TRUE(json.GetRoot().isUndefined());
    // An object cut short, a second value after the first, and a web page where JSON was expected.
    for (const char* bad : {"{\"a\":", "1, 2", "<html>"}) {
        EXPECT_THROW(json.Parse(bad), Exception) << bad;
        EXPECT_TRUE(json.GetRoot().isUndefined());
    }
}

}  // namespace
