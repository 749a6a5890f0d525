#pragma once

class QString;
class QTextDocument;
class QWidget;

// The print preview of an entry that the editor window and the article
// browser share: the body with its title as a heading above it.
void ShowEntryPrintPreview(QWidget* owner, const QTextDocument& body, const QString& title);
