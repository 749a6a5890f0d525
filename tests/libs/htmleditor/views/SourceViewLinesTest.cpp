#include "JebHTMLEditorIds.h"
#include "SourceEditorFixture.h"

#include <gtest/gtest.h>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextBlock>

// The source view shows the HTML in lines after block elements and gives
// back the HTML it was given: the breaks it added do not go back.

namespace {

const QString kCaret = QString::fromLatin1(JebHTMLEditorIds::CaretMarkerId);

class SourceViewLines : public TSourceEditorTest {
protected:
    // The lines as they stand (the control's plain text turns a no-break
    // space into a space).
    QString Shown() {
        QStringList lines;
        for (QTextBlock b = Edit().document()->begin(); b.isValid(); b = b.next())
            lines << b.text();
        return lines.join(u'\n');
    }
    void Load(const QString& withCaret) {
        TJebCurrentEditorInfoRec info;
        info.ContentWithCaret = withCaret;
        view_->SetCurrentContent(info);
    }
    TJebCurrentEditorInfoRec Back() {
        TJebCurrentEditorInfoRec out;
        view_->GetCurrentContent(true, out);
        return out;
    }
    void PlaceCaret(int position) {
        QTextCursor c(Edit().document());
        c.setPosition(position);
        Edit().setTextCursor(c);
    }
};

TEST_F(SourceViewLines, BreaksAfterBlocksAndGivesTheSameHtmlBack) {
    struct Case {
        const char* what;
        QString html;
        QString shown;
    };
    const Case cases[] = {
        {"paragraphs", "<p>a</p><p>b</p>", "<p>a</p>\n<p>b</p>"},
        {"a break already there", "<p>a</p>\n<p>b</p>", "<p>a</p>\n<p>b</p>"},
        {"a list", "<ul><li>x</li><li>y</li></ul>", "<ul>\n<li>x</li>\n<li>y</li>\n</ul>"},
        {"a table", "<table><tbody><tr><td>1</td></tr></tbody></table>",
         "<table>\n<tbody>\n<tr>\n<td>1</td>\n</tr>\n</tbody>\n</table>"},
        {"line and rule breaks", "a<br>b<hr/>c<BR>", "a<br>\nb<hr/>\nc<BR>"},
        {"upper-case tags", "<P>A</P><H2>B</H2>x", "<P>A</P>\n<H2>B</H2>\nx"},
        {"inline elements only", "<b>a</b><i>b</i><a href=\"x\">c</a>",
         "<b>a</b><i>b</i><a href=\"x\">c</a>"},
        {"preformatted text stands", "<pre>x</p>y<br>z</pre><p>q</p>",
         "<pre>x</p>y<br>z</pre>\n<p>q</p>"},
        {"a script's text stands", "<script>if (a<b) {x = '</p>';}</script><p>q</p>",
         "<script>if (a<b) {x = '</p>';}</script>\n<p>q</p>"},
        {"comments and quoted '>'", "<!-- </p> --><p title=\"a>b\">c</p>x",
         "<!-- </p> --><p title=\"a>b\">c</p>\nx"},
        {"a '<' of the text", "1 < 2</p>3", "1 < 2</p>\n3"},
        {"a tag without end", "<p>a</p><p class=\"x", "<p>a</p>\n<p class=\"x"},
        {"a text area's text stands", "<div><textarea><p>a</p><br></textarea></div><p>b</p>",
         "<div><textarea><p>a</p><br></textarea></div>\n<p>b</p>"},
        {"breaks inside an attribute", "<p title=\"a\n</p>\nb\">c</p><p>d</p>",
         "<p title=\"a\n</p>\nb\">c</p>\n<p>d</p>"},
        {"spaces that do not break stay", "<p>a\u00a0</p><p>\u00a0b</p>",
         "<p>a\u00a0</p>\n<p>\u00a0b</p>"},
        {"a lone CR", "<pre>\r</pre><p>a</p><p>b</p>", "<pre>\n</pre>\n<p>a</p>\n<p>b</p>"},
        {"a paragraph separator", "<p>a</p>\u2029<p>b</p><p>c</p>", "<p>a</p>\n<p>b</p>\n<p>c</p>"},
    };
    for (const Case& c : cases) {
        Load(c.html);
        EXPECT_EQ(Shown(), c.shown) << c.what << ": " << qPrintable(Shown());
        const TJebCurrentEditorInfoRec out = Back();
        EXPECT_EQ(out.Content, c.html) << c.what;
        EXPECT_EQ(out.ContentWithCaret, c.html) << c.what;
        EXPECT_FALSE(out.Changed) << c.what;
        QString html;
        view_->GetHTML(html, false);
        EXPECT_EQ(html, c.html) << c.what;
    }
}

TEST_F(SourceViewLines, CaretSelectionAndEditsKeepTheirPlaces) {
    Load("<p>a" + kCaret + "b</p><p>c</p><p>d</p>");
    ASSERT_EQ(Shown(), "<p>ab</p>\n<p>c</p>\n<p>d</p>");
    EXPECT_EQ(Edit().textCursor().position(), 4);

    // A selection over added breaks reads as the HTML it covers.
    QTextCursor c(Edit().document());
    c.setPosition(5);
    c.setPosition(22, QTextCursor::KeepAnchor);
    Edit().setTextCursor(c);
    EXPECT_EQ(Back().SelectedText, "</p><p>c</p><p>");
    QString selected;
    EXPECT_TRUE(view_->GetSelectedHTML(selected));
    EXPECT_EQ(selected, "</p><p>c</p><p>");
    // The design view is handed the selection's place in that HTML.
    const TJebSourceEditor::THtmlWithSelection mapped = view_->HtmlWithSelection();
    EXPECT_EQ(mapped.Html.sliced(mapped.Start, mapped.End - mapped.Start), "</p><p>c</p><p>");

    // Undo steps back through edits to the document as loaded (reading
    // the content ends the view's undo history, so it comes last).
    const auto edit = [this] {
        PlaceCaret(9);
        QTest::keyClicks(&Edit(), "x");
        PlaceCaret(19);
        QTest::keyClick(&Edit(), Qt::Key_Return);
    };
    edit();
    ASSERT_EQ(Shown(), "<p>ab</p>x\n<p>c</p>\n\n<p>d</p>");
    Edit().undo();
    Edit().undo();
    EXPECT_EQ(Shown(), "<p>ab</p>\n<p>c</p>\n<p>d</p>");
    EXPECT_EQ(Back().Content, "<p>ab</p><p>c</p><p>d</p>");

    // Text typed at the end of a line keeps that line's break; a break
    // typed by the user goes back; the added ones still do not.
    edit();
    const TJebCurrentEditorInfoRec out = Back();
    EXPECT_TRUE(out.Changed);
    EXPECT_EQ(out.Content, "<p>ab</p>x\n<p>c</p>\n<p>d</p>");
}

// The control starts a line at a lone CR and at a paragraph separator: the
// added breaks are counted the same way, so the marks stay on their lines
// once the text is edited.
TEST_F(SourceViewLines, LinesAreCountedAsTheControlCountsThem) {
    Load("<pre>\r</pre><p>a</p>\u2029<p>b</p><p>c</p>");
    QTextCursor end(Edit().document());
    end.movePosition(QTextCursor::End);
    Edit().setTextCursor(end);
    QTest::keyClicks(&Edit(), "x");
    QString html;
    view_->GetHTML(html, false);
    EXPECT_EQ(html, "<pre>\n</pre><p>a</p>\n<p>b</p><p>c</p>x");
}

TEST_F(SourceViewLines, BreaksTypedInsideALineGoBackWhereTheyWereTyped) {
    struct Case {
        const char* what;
        int at;
        QString shown;
        QString back;
    };
    const Case cases[] = {
        {"inside the line", 3, "<p>\na</p>\n<p>b</p>", "<p>\na</p><p>b</p>"},
        {"at its end", 8, "<p>a</p>\n\n<p>b</p>", "<p>a</p>\n<p>b</p>"},
        {"at the next line's start", 9, "<p>a</p>\n\n<p>b</p>", "<p>a</p>\n<p>b</p>"},
    };
    for (const Case& c : cases) {
        Load("<p>a</p><p>b</p>");
        PlaceCaret(c.at);
        QTest::keyClick(&Edit(), Qt::Key_Return);
        ASSERT_EQ(Shown(), c.shown) << c.what;
        QString html;  // read without ending the undo history
        view_->GetHTML(html, false);
        EXPECT_EQ(html, c.back) << c.what;
        // Undone, it is the HTML that was loaded again.
        Edit().undo();
        const TJebCurrentEditorInfoRec undone = Back();
        EXPECT_EQ(undone.Content, "<p>a</p><p>b</p>") << c.what;
        EXPECT_FALSE(undone.Changed) << c.what;
    }
}

TEST_F(SourceViewLines, ALongArticleIsShownInManyLines) {
    QString article;
    for (int i = 0; article.size() < 100000; ++i) {
        article += QStringLiteral("<p>Paragraph %1 with <b>bold</b> words.</p>").arg(i);
        if (i % 50 == 0)
            article += QStringLiteral("<table><tbody><tr><td>a</td></tr></tbody></table>");
    }
    Load(article);
    EXPECT_GT(Edit().document()->blockCount(), 2000);
    EXPECT_EQ(Back().Content, article);
}

}  // namespace
