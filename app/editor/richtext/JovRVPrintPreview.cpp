/*
 * Shows a modal print preview of an entry. Each time the dialog asks for pages, a fresh clone of
 * the body gets the title put on top and is printed to the printer it hands over.
 */
#include "JovRVPrintPreview.h"

#include <QFont>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>

#include <memory>

void ShowEntryPrintPreview(QWidget* owner, const QTextDocument& body, const QString& title) {
    QPrintPreviewDialog dialog(owner);
    dialog.setObjectName(QStringLiteral("dlgPrintPreview"));
    dialog.setWindowTitle(QObject::tr("Print Preview"));
    // The body is captured by reference, which holds because exec() below returns only after the
    // dialog has closed.
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog,
                     [&body, title](QPrinter* printer) {
                         printer->setDocName(title);
                         // A copy: the page size the printer sets must not
                         // reflow the body.
                         std::unique_ptr<QTextDocument> copy(body.clone());
                         if (!title.isEmpty()) {
                             QTextCursor top(copy.get());
                             QTextCharFormat heading;
                             heading.setFontPointSize(16);
                             heading.setFontWeight(QFont::Bold);
                             top.insertText(title, heading);
                             // Ends the heading's paragraph, so the body starts below it.
                             top.insertBlock();
                         }
                         copy->print(printer);
                     });
    (void)dialog.exec();
}
