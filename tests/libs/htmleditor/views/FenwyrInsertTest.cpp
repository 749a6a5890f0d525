/*
 * Checks what the view inserts into the page and what it reads back from it: links, bookmarks,
 * formatted text, pictures, the intro flag and embedded media. Attribute values are mostly read by
 * script from the DOM, so they are compared as the page parsed them and not as they are escaped in
 * the HTML. The snapshot tests write the page to an image file, once from a worker thread.
 */
#include "FenwyrFixture.h"
#include "JebHTMLEditorIds.h"

#include <QFile>
#include <QImage>
#include <QTest>
#include <atomic>
#include <thread>

namespace {

// Stands before a relative address while it is stored in the page: "x" is kept as this prefix
// followed by x, and the prefix is taken off again on reading.
const QString kPrefix =
    QStringLiteral("jebhttp://%1/").arg(QLatin1StringView(JebHTMLEditorIds::LinkHostId));

TJovHyperlinkInfoRec Link(const QString& text, const TJovHTMLPropertiesArray& attributes) {
    TJovHyperlinkInfoRec link;
    link.LinkText = text;
    link.LinkAttributes = attributes;
    return link;
}

TEST_F(FenwyrTest, LinkAddressIsStoredWithThePrefixAndReadBackWithout) {
    Load(QStringLiteral("<p>a [word] b</p>"));
    view->ApplyLink(Link(QStringLiteral("word"), {{QStringLiteral("href"), QStringLiteral("x")}}));
    EXPECT_EQ(Kit(QStringLiteral("document.querySelector('a').getAttribute('href')")).toString(),
              kPrefix + u'x');
    // Puts a bare caret at the start of the link's text, so GetLinkInfo has to find the link
    // around the caret without any selected text.
    Kit(
        QStringLiteral("(function(){const r=document.createRange();"
                       "r.selectNodeContents(document.querySelector('a').firstChild);"
                       "r.collapse(true);window.__jeb.internals.selectRange(r);})()"));
    TJovHyperlinkInfoRec read;
    ASSERT_TRUE(view->GetLinkInfo(read));
    // The address comes back in LinkText2 without its prefix. A LinkMarker of 0 goes with a link
    // that was found; a picture without a link has kJovNoLink there.
    EXPECT_EQ(read.LinkText2.toStdString(), "x");
    EXPECT_EQ(read.LinkMarker, 0);
    EXPECT_EQ(read.LinkText.toStdString(), "word");
}

TEST_F(FenwyrTest, QuotesAndBracketsInValuesStayInsideThem) {
    // Holds quotes, something shaped like an attribute and something shaped like a tag. Written
    // unescaped, the first quote would end the value and the rest would become markup.
    const QString title = QStringLiteral("say \"hi\" onclick=\"alert(1)\" <b>");
    Load(QStringLiteral("<p>a|b</p>"));
    view->ApplyLink(Link(QStringLiteral("<i>t</i>"), {{QStringLiteral("href"), QStringLiteral("y")},
                                                      {QStringLiteral("title"), title}}));
    // Just href and title; a third attribute would mean that part of the title had left its
    // quotes.
    EXPECT_EQ(Kit(QStringLiteral("document.querySelector('a').attributes.length")).toInt(), 2);
    EXPECT_EQ(Kit(QStringLiteral("document.querySelector('a').title")).toString(), title);
    // Covers the link text too: its i tags must arrive as visible characters, not as an element.
    EXPECT_EQ(Kit(QStringLiteral("document.querySelectorAll('i, b').length")).toInt(), 0);

    view->InsertBookmark(QStringLiteral("n\"><img src=x>"));
    EXPECT_EQ(Kit(QStringLiteral("document.querySelectorAll('img').length")).toInt(), 0);
    QStringList names;
    view->GetBookmarks(names);
    // The name is returned as it was given, so escaping on the way in is undone on the way out.
    EXPECT_EQ(names, QStringList{QStringLiteral("n\"><img src=x>")});

    TJovFontInfoRec font;
    // The font name also ends up inside markup, so a quote and a tag in it must not create a b
    // element.
    font.Name = QStringLiteral("Arial\"><b>x</b>");
    font.Size = 12;
    view->InsertFormattedText(QStringLiteral("t"), font, false);
    EXPECT_EQ(Kit(QStringLiteral("document.querySelectorAll('b').length")).toInt(), 0)
        << Body().toStdString();
}

TEST_F(FenwyrTest, FormattedTextNestsFontInStrongInEm) {
    Load(QStringLiteral("<p>a|</p>"));
    TJovFontInfoRec font;
    font.Name = QStringLiteral("Arial");
    font.Size = 14;
    font.Color = 0x0000FF;
    // Bit 1 comes out as strong and bit 2 as em.
    font.Style = 1 | 2;
    view->InsertFormattedText(QStringLiteral("styled"), font, false);
    // Climbs from the font element to its parent and grandparent, which fixes the nesting order.
    // The size of 14 is written as a style in points, not as a size attribute.
    EXPECT_EQ(Kit(QStringLiteral(
                      "(function(){const f=document.querySelector('font');"
                      "return f.parentElement.tagName+'/'+f.parentElement.parentElement.tagName"
                      "+'/'+f.style.fontSize+'/'+f.textContent;})()"))
                  .toString()
                  .toStdString(),
              "STRONG/EM/14pt/styled");
}

TEST_F(FenwyrTest, InsertPictureGivesBorderZero) {
    Load(QStringLiteral("<p>a|b</p>"));
    TJovArticlePictureRec picture;
    // No border is among the attributes, so the 0 read below is added by the insert itself.
    picture.Picture.HTMLAttributes = {{QStringLiteral("src"), QStringLiteral("file:///p.png")},
                                      {QStringLiteral("alt"), QStringLiteral("a \"b\"")}};
    view->InsertPicture(picture, true);
    EXPECT_EQ(
        Kit(QStringLiteral("document.querySelector('img').getAttribute('border')")).toString(),
        QStringLiteral("0"));
    EXPECT_EQ(Kit(QStringLiteral("document.querySelector('img').alt")).toString(),
              QStringLiteral("a \"b\""));
    // The new picture is left selected: 4 is the kind of a selected picture.
    EXPECT_EQ(view->GetSelectionKind(true), 4);
}

// ToggleIntroFlag returns whether the flag is now in its shown state: false without a flag, true
// after the first toggle, false after the second.
TEST_F(FenwyrTest, IntroFlagTogglesBackToItsFirstState) {
    Load(QStringLiteral("<p>a|b</p>"));
    EXPECT_FALSE(view->ToggleIntroFlag()) << "no flag";
    view->InsertIntroFlag();
    ASSERT_TRUE(view->HasIntroFlag());
    // Kept whole, so that the second toggle has to restore everything it changed and not just the
    // id.
    const QString first = Body();
    EXPECT_TRUE(view->ToggleIntroFlag());
    EXPECT_TRUE(Body().contains(u"id=\"introflagshow\"")) << Body().toStdString();
    EXPECT_FALSE(view->ToggleIntroFlag());
    EXPECT_EQ(Body(), first);
    view->RemoveIntroFlag();
    EXPECT_FALSE(view->HasIntroFlag());
}

TEST_F(FenwyrTest, SecondMediaIsActiveAfterTheTimer) {
    Load(QStringLiteral("<p>a|b</p>"));
    view->InsertEmbeddedMedia(QStringLiteral("<embed src=\"one.swf\">"), false);
    view->InsertEmbeddedMedia(QStringLiteral("<object><embed src=\"two.swf\"></object>"), false);
    // The second insert came wrapped in an object element; the embed alone is kept.
    EXPECT_EQ(Kit(QStringLiteral("document.querySelectorAll('object').length")).toInt(), 0);
    EXPECT_FALSE(Body().contains(QLatin1StringView(JebHTMLEditorIds::MediaMarkerId)));
    // New embeds carry a flagid for a while. The wait runs events until none has it, and only then
    // is the focused element read, which must be the embed inserted last.
    ASSERT_TRUE(WaitFor([&] {
        return Kit(QStringLiteral("document.querySelectorAll('embed[flagid]').length")).toInt() ==
               0;
    }));
    EXPECT_EQ(Kit(QStringLiteral("document.activeElement.getAttribute('src')")).toString(),
              QStringLiteral("two.swf"));
}

class FenwyrSnapshotTest : public FenwyrTest {
protected:
    // Writes a red 200 by 100 picture into the temporary folder and returns its path. It returns a
    // value, so it can only use EXPECT, as ASSERT needs a void function.
    QString Picture(const QString& name) {
        QImage image(200, 100, QImage::Format_RGB32);
        image.fill(Qt::red);
        const QString file = dir.filePath(name);
        EXPECT_TRUE(image.save(file));
        return file;
    }
};

TEST_F(FenwyrSnapshotTest, WritesAPictureAsWideAsThePage) {
    const QString picture = Picture(QStringLiteral("wide.png"));
    // At 900 the picture is far wider than the 440 page asked for below.
    Load(QStringLiteral("<p>text</p><p><img src=\"%1\" width=\"900\" height=\"90\"></p>")
             .arg(QUrl::fromLocalFile(picture).toString()));
    const QString out = dir.filePath(QStringLiteral("page.png"));
    // Starts at a value that neither outcome uses, so a call that leaves the result alone fails
    // the check.
    int32_t result = -1;
    view->SaveContentToImage(out, 440, result, 1);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(QImage(out).width(), 440);
    // The picture is narrowed in the page itself, to 440 less 30, while the image file has the
    // full 440.
    EXPECT_EQ(Kit(QStringLiteral("document.querySelector('img').getAttribute('width')")).toString(),
              QStringLiteral("410"));
}

TEST_F(FenwyrSnapshotTest, MissingPictureGivesOneAndNoFile) {
    const QString picture = Picture(QStringLiteral("gone.png"));
    Load(QStringLiteral("<p><img src=\"%1\"></p>").arg(QUrl::fromLocalFile(picture).toString()));
    // The file goes after the body was loaded with it and before the snapshot, which must then
    // give 1 and write nothing.
    QFile::remove(picture);
    const QString out = dir.filePath(QStringLiteral("page.png"));
    int32_t result = -1;
    view->SaveContentToImage(out, 440, result, 1);
    EXPECT_EQ(result, 1);
    EXPECT_FALSE(QFile::exists(out));
}

TEST_F(FenwyrSnapshotTest, AWorkerThreadsCallIsCarriedToTheUIThread) {
    Load(QStringLiteral("<p>from a worker</p>"));
    const QString out = dir.filePath(QStringLiteral("worker.png"));
    int32_t result = -1;
    std::atomic<bool> done{false};
    // The worker's call needs the UI thread to do the drawing, so this thread has to keep running
    // events while it waits; joining at once would leave both waiting for each other. The result
    // is a plain int, written before done is set and read here after the join.
    std::thread worker([&] {
        view->SaveContentToImage(out, 300, result, 2);
        done = true;
    });
    // The page is drawn on the UI thread first: under a full suite beside it
    // that took longer than the fixture's 10 s once.
    const bool finished = QTest::qWaitFor([&] { return done.load(); }, 60000);
    // Joined before the assertion: a failed ASSERT returns from the test, and destroying a thread
    // that is still joinable ends the program.
    worker.join();
    ASSERT_TRUE(finished);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(QImage(out).width(), 300);
}

}  // namespace

namespace {

TEST_F(FenwyrTest, PictureInfoAndPropertiesOfTheSelectedPicture) {
    // The space in the name checks that the address in the page is turned back into the plain
    // local path.
    const QString file = dir.filePath(QStringLiteral("my pic.png"));
    QImage(20, 10, QImage::Format_RGB32).save(file);
    // The style shows the 20 by 10 picture at twice its size, so a DisplayWidth of 40 can only
    // come from the page and not from the file.
    Load(QStringLiteral("<p>a<img src=\"%1\" style=\"width: 40px; height: 20px\">b</p>")
             .arg(QUrl::fromLocalFile(file).toString()));
    ASSERT_TRUE(view->Engine()->SelectPicture(0));
    QString local;
    TJovArticlePictureRec picture;
    ASSERT_TRUE(view->GetPictureInfo(local, picture));
    EXPECT_EQ(local, file);
    EXPECT_EQ(picture.Picture.DisplayWidth, 40);
    EXPECT_EQ(picture.Picture.Link.LinkMarker, kJovNoLink);

    picture.Picture.HTMLAttributes = {{QStringLiteral("alt"), QStringLiteral("x\"y")}};
    // Anything but kJovNoLink needs an href to go with it; together they wrap the picture in a
    // link.
    picture.Picture.Link.LinkMarker = 0;
    picture.Picture.Link.LinkAttributes = {{QStringLiteral("href"), QStringLiteral("page.html")}};
    view->SetPictureProperties(picture);
    // Joins five facts into one string: the parent is now a link, its address has the prefix, the
    // width of 40 has moved from the style to an attribute, the style is gone, and the quote in
    // the alt text survived.
    EXPECT_EQ(Kit(QStringLiteral(
                      "(function(){const i=document.querySelector('img');"
                      "return [i.parentElement.tagName, i.parentElement.getAttribute('href'),"
                      "i.getAttribute('width'), i.hasAttribute('style'), i.alt].join('|');})()"))
                  .toString(),
              QStringLiteral("A|%1page.html|40|false|x\"y").arg(kPrefix));

    // The same record without a link takes the anchor away again and leaves the picture directly
    // in its paragraph.
    picture.Picture.Link.LinkMarker = kJovNoLink;
    view->SetPictureProperties(picture);
    EXPECT_EQ(Kit(QStringLiteral("document.querySelectorAll('a').length")).toInt(), 0);
    EXPECT_EQ(Kit(QStringLiteral("document.querySelector('img').parentElement.tagName")).toString(),
              QStringLiteral("P"));
}

TEST_F(FenwyrTest, BookmarksAreNamedAnchors) {
    Load(QStringLiteral("<p>one|</p><p>two</p>"));
    view->InsertBookmark(QStringLiteral("first"));
    QString name;
    // No caret is set in between, so the insert must leave it where the new bookmark is found.
    EXPECT_TRUE(view->GetBookmarkAtCaret(name));
    EXPECT_EQ(name.toStdString(), "first");
    view->RenameBookmark(QStringLiteral("first"), QStringLiteral("second"));
    QStringList names;
    view->GetBookmarks(names);
    EXPECT_EQ(names, QStringList{QStringLiteral("second")});
    EXPECT_TRUE(Body().contains(u"classtype=\"bookmark\"")) << Body().toStdString();
    view->DeleteBookmark(QStringLiteral("second"));
    // Emptied first, so that a name left from the earlier call cannot spoil the check.
    names.clear();
    view->GetBookmarks(names);
    EXPECT_TRUE(names.isEmpty());
}

TEST_F(FenwyrTest, RemoveLinkKeepsItsContent) {
    // The caret is two elements deep, with nothing selected. The whole link must go while the bold
    // element inside it stays.
    Load(QStringLiteral("<p>a <a href=\"x\"><b>li|nk</b></a> b</p>"));
    view->RemoveLink();
    EXPECT_EQ(Body().toStdString(), "<p>a <b>link</b> b</p>");
}

}  // namespace
