/*
 * Fills a text document with repeated sentences, pictures and tables through one cursor. Both
 * helpers leave that cursor at the document's end, where the next paragraph is to start.
 */
#include "LongArticle.h"

#include "JovRVItems.h"
#include "JovRVNativeFormat.h"

#include <QColor>
#include <QDir>
#include <QImage>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>

namespace {

void InsertPicture(QTextCursor& c, QTextDocument& document, const QDir& folder, int key) {
    QImage image(64, 48, QImage::Format_RGB32);
    // A hue runs from 0 to 359, so key 361 gets the colour of key 1.
    image.fill(QColor::fromHsv(key % 360, 200, 200));
    const QString file = folder.filePath(QStringLiteral("p%1.png").arg(key));
    image.save(file, "PNG");
    QTextCharFormat item;
    item.setObjectType(JovRVItems::ObjectType);
    item.setProperty(JovRVItems::PropKind, static_cast<int>(JovRVItems::Kind::Picture));
    item.setProperty(
        JovRVItems::PropItemText,
        QStringLiteral("jebttype=imgLocalLink|jebtversion=1|jebtpid=%1|src=%2").arg(key).arg(file));
    item.setProperty(JovRVItems::PropImageKey, JovRVNative::StoreImage(document, image));
    c.insertText(QString(QChar::ObjectReplacementCharacter), item);
}

void InsertTable(QTextCursor& c) {
    QTextTable* table = c.insertTable(3, 3);
    for (int cell = 0; cell < 9; ++cell)
        table->cellAt(cell / 3, cell % 3)
            .firstCursorPosition()
            .insertText(QStringLiteral("cell %1").arg(cell));
    // insertTable left the cursor in the first cell; without this move the next paragraph would
    // land inside the table.
    c.movePosition(QTextCursor::End);
}

}  // namespace

void FillLongArticle(QTextDocument& document, const QDir& folder, qsizetype chars, int pictures,
                     int tables) {
    QTextCursor c(&document);
    c.movePosition(QTextCursor::End);
    const QString text =
        QStringLiteral("A sentence of the long article, with some words. ").repeated(8);
    qsizetype written = 0;
    for (int paragraph = 0; written < chars; ++paragraph) {
        if (paragraph)
            c.insertBlock();
        c.insertText(text);
        // Only the sentences count towards `chars`, 392 a paragraph: 1,000 characters take three
        // paragraphs, with pictures 1 and 2 in paragraphs 0 and 2. Tables follow paragraphs 5, 15
        // and so on, and a short text ends before all are placed.
        written += text.size();
        if (paragraph % 2 == 0 && paragraph / 2 < pictures)
            InsertPicture(c, document, folder, paragraph / 2 + 1);
        if (paragraph % 10 == 5 && paragraph / 10 < tables)
            InsertTable(c);
    }
}
