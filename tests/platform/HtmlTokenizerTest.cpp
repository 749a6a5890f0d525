/*
 * Checks how a page is cut into pieces, how THtmlWriter puts it together again with changes, and
 * which charset its bytes are read in. LoadText takes decoded text, while Load takes bytes, a
 * fallback charset and a flag that lets the page's own declaration decide. Edits are addressed by
 * the index of a piece, so those indices must come from the document the writer was made for.
 */
#include "HtmlTokenizer.h"

#include <QStringEncoder>

#include <gtest/gtest.h>

namespace {

// Puts the list into one string: tags in angle brackets, text in square ones, a title in braces,
// and # for a comment. "<b>x</b>" becomes "<b>[x]</b>".
QString Kinds(const THtmlDocument& document) {
    QString out;
    for (const THtmlPiece& piece : document.Pieces()) {
        switch (piece.Kind) {
            case THtmlPieceKind::StartTag:
                out += QLatin1Char('<') + piece.TagName + QLatin1Char('>');
                break;
            case THtmlPieceKind::EndTag:
                out += QLatin1String("</") + piece.TagName + QLatin1Char('>');
                break;
            case THtmlPieceKind::Text:
                out += QLatin1Char('[') + piece.Text + QLatin1Char(']');
                break;
            case THtmlPieceKind::Title:
                out += QLatin1String("{") + piece.Text + QLatin1Char('}');
                break;
            case THtmlPieceKind::Comment:
                out += QLatin1String("#");
                break;
        }
    }
    return out;
}

TEST(HtmlTokenizer, PiecesInSourceOrderWithoutImpliedTags) {
    THtmlDocument document;
    document.LoadText(QStringLiteral(
        "<title>T &amp; U</title><P CLASS=x id='y'>a<b>b<i>c</b>d</i><!-- c --><br/>"));
    // No implied html, head or body; the misnested <i> that the parser
    // reopens after </b> is reported once, where it is written.
    EXPECT_EQ(Kinds(document).toStdString(),
              "<title>{T & U}</title><p>[a]<b>[b]<i>[c]</b>[d]</i>#<br>");
    // Pieces 0 to 2 are the title tag, its text and its end tag. Text of a tag is the source as
    // written, while attribute names are in small letters and are looked up without regard to
    // case.
    const THtmlPiece& p = document.Pieces().at(3);
    EXPECT_EQ(p.Text, QStringLiteral("<P CLASS=x id='y'>"));
    ASSERT_EQ(p.Attributes.size(), 2);
    EXPECT_EQ(p.Attributes[0].Name, QStringLiteral("class"));
    EXPECT_EQ(p.Attribute(QStringLiteral("ID")), QStringLiteral("y"));
    EXPECT_TRUE(document.Pieces().last().SelfClosed);
}

TEST(HtmlTokenizer, WriterChangesOnlyWhatItIsTold) {
    THtmlDocument document;
    const QString page = QStringLiteral(
        "<!DOCTYPE html>\n<HTML><body BGCOLOR=red>\n<img  src=a.png alt='x'>"
        "<p>one &amp; two</p><script>var a = 1 < 2;</script>tail</body></HTML>");
    document.LoadText(page);
    const THtmlPieceList& pieces = document.Pieces();
    THtmlWriter writer(document);
    for (int i = 0; i < pieces.size(); ++i) {
        const THtmlPiece& piece = pieces[i];
        // SetAttributes writes the tag anew: the double space goes, each value gets double quotes,
        // and quotes and ampersands inside it are escaped.
        if (piece.TagName == QLatin1String("img") && piece.Kind == THtmlPieceKind::StartTag)
            writer.SetAttributes(i, {{QStringLiteral("src"), QStringLiteral("b \"1\" & 2.png")},
                                     {QStringLiteral("alt"), QStringLiteral("x")}});
        // Text is compared decoded, although the source has &amp;. SetText takes plain text too
        // and escapes it, so <new> comes out as &lt;new&gt;.
        if (piece.Kind == THtmlPieceKind::Text && piece.Text == QLatin1String("one & two"))
            writer.SetText(i, QStringLiteral("<new>"));
        if (piece.Kind == THtmlPieceKind::StartTag && piece.TagName == QLatin1String("script")) {
            // Inserted as markup, unescaped, and kept even though the piece it stands before is
            // removed next.
            writer.InsertBefore(i, QStringLiteral("<!--before-->"));
            // Both ends are included: i is the start tag, i + 1 the code and i + 2 the end tag.
            writer.Remove(i, i + 2);
        }
    }
    EXPECT_EQ(writer.Result(), QStringLiteral("<!DOCTYPE html>\n<HTML><body BGCOLOR=red>\n"
                                              "<img src=\"b &quot;1&quot; &amp; 2.png\" alt=\"x\">"
                                              "<p>&lt;new&gt;</p><!--before-->tail</body></HTML>"));
}

TEST(HtmlTokenizer, UntouchedPageComesBackByteForByte) {
    // Unclosed cells and paragraphs, an entity and a bare ampersand would all change if the page
    // were written out from a parsed tree.
    const QString page = QStringLiteral(
        "<html><head><title>x</title></head><body><table><tr><td>1<td>2</table>"
        "<p>unclosed<div>é &nbsp; <a href=\"?a=1&b=2\">l</a></body></html>");
    THtmlDocument document;
    document.LoadText(page);
    EXPECT_EQ(THtmlWriter(document).Result(), page);
}

TEST(HtmlTokenizer, DeclaredCharsetDecidesUnlessDetectionIsOff) {
    QStringEncoder gbk("GBK");
    const QByteArray body = gbk.encode(QStringLiteral("中文页面"));
    const QByteArray page =
        "<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=gb2312\">"
        "</head><body>" +
        body + "</body></html>";

    THtmlDocument document;
    document.Load(page, "UTF-8", true);
    EXPECT_EQ(document.DeclaredCharset(), QByteArray("gb2312"));
    // A page that declares gb2312 is read as GBK, which contains it, so characters beyond the
    // smaller set are not lost.
    EXPECT_EQ(document.ReadCharset(), QByteArray("GBK"));
    // html is piece 0, head 1 and the meta tag 2.
    EXPECT_EQ(document.DeclarationPiece(), 2);
    EXPECT_TRUE(QString::fromUtf8(document.Utf8()).contains(QStringLiteral("中文页面")));

    // Loading again replaces the earlier result. The declaration is now ignored, and GBK bytes
    // read as UTF-8 do not give the Chinese text.
    document.Load(page, "UTF-8", false);
    EXPECT_EQ(document.ReadCharset(), QByteArray("UTF-8"));
    EXPECT_FALSE(QString::fromUtf8(document.Utf8()).contains(QStringLiteral("中文页面")));
}

TEST(HtmlTokenizer, FindsEveryFormOfDeclaration) {
    // Names come back in the case they were written in. The last page mentions a charset in the
    // content of an ordinary named meta, which does not count as a declaration.
    const struct {
        const char* name;
        QByteArray page;
        QByteArray charset;
    } cases[] = {
        {"meta charset", "<meta charset=\"big5\"><p>x", "big5"},
        {"http-equiv", "<META HTTP-EQUIV=content-type CONTENT='text/html;charset=GBK'>", "GBK"},
        {"xml declaration", "<?xml version=\"1.0\" encoding=\"gb2312\"?><html></html>", "gb2312"},
        {"none", "<html><head><meta name=\"x\" content=\"charset=utf-8\"></head></html>", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(THtmlDocument::FindDeclaredCharset(c.page), c.charset) << c.name;
}

TEST(HtmlTokenizer, ByteOrderMarkWinsOverTheReaderSet) {
    THtmlDocument document;
    document.Load(QByteArray("\xEF\xBB\xBF<p>") + QStringLiteral("é").toUtf8(), "GB2312", false);
    // The three bytes of the mark select UTF-8 over the given GB2312 and make no piece of their
    // own: only the tag and its text remain.
    ASSERT_EQ(document.Pieces().size(), 2);
    EXPECT_EQ(document.Pieces()[1].Text, QStringLiteral("é"));
}

}  // namespace
