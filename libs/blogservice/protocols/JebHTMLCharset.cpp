/*
 * Picks a page's character set from its own declaration or by trial decoding against a probe text,
 * which has to be set before Detect for the trials to run.
 */
#include "JebHTMLCharset.h"

#include "Exception.h"
#include "HtmlTokenizer.h"
#include "OskelleLog.h"

#include <QIODevice>

void TJebHTMLCharset::Load(QIODevice& stream) {
    stream.seek(0);
    LoadBytes(stream.readAll());
    stream.seek(0);
}

void TJebHTMLCharset::LoadBytes(const QByteArray& bytes) {
    bytes_ = bytes;
    declared_ = false;
    refusal_.clear();
}

void TJebHTMLCharset::Detect() {
    refusal_.clear();
    const QByteArray declared = THtmlDocument::FindDeclaredCharset(bytes_);
    if (!declared.isEmpty()) {
        declared_ = true;
        charSet_ = declared;
        return;
    }
    // A refusal ends the search at once, so the second candidate is not tried.
    for (const char* candidate : {"UTF-8", "GB2312"})
        if (TryCharSet(candidate) || !refusal_.isEmpty())
            return;
}

bool TJebHTMLCharset::TryCharSet(const QByteArray& charSet) {
    // Every text contains the empty string, so without this test the first candidate with any
    // piece would match.
    if (probe_.isEmpty())
        return false;
    try {
        THtmlDocument document;
        document.Load(bytes_, charSet, false);
        if (!document.Refusal().isEmpty()) {
            refusal_ = document.Refusal();
            qCWarning(lcOskelle, "the page's character set was not found: %s",
                      qPrintable(refusal_));
            return false;
        }
        for (const THtmlPiece& piece : document.Pieces()) {
            if (piece.Text.contains(probe_)) {
                charSet_ = charSet;
                return true;
            }
        }
    } catch (const std::exception& e) {
        // A candidate that fails to decode counts as a miss and the next one gets its turn.
        qCDebug(lcOskelle, "reading the page as %s failed: %s", charSet.constData(),
                qPrintable(ExceptionMessage(e)));
    }
    return false;
}
