#include "ObjStringUtils.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>

namespace {

constexpr QChar kQuote = u'"';
constexpr QChar kApostrophe = u'\'';

bool IsBlank(QChar c) {
    return c.unicode() <= 0x20;
}

// Blanks and control characters off both ends.
QString TrimControls(const QString& text) {
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && IsBlank(text[first]))
        ++first;
    while (last > first && IsBlank(text[last - 1]))
        --last;
    return text.mid(first, last - first);
}

bool OnlyBlanks(const QString& text, qsizetype from, qsizetype to) {
    for (qsizetype i = from; i < to; ++i)
        if (!IsBlank(text[i]))
            return false;
    return true;
}

// An apostrophe groups like a double quote only where it opens or closes an
// item; one inside a word ("don't") stays as it is.
QString QuoteEdgeApostrophes(const QString& text, QChar separator) {
    QString result = text;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != kApostrophe)
            continue;
        const qsizetype before = text.lastIndexOf(separator, i) + 1;
        qsizetype after = text.indexOf(separator, i + 1);
        if (after < 0)
            after = text.size();
        if (OnlyBlanks(text, before, i) || OnlyBlanks(text, i + 1, after))
            result[i] = kQuote;
    }
    return result;
}

void Flush(QString& current, TVeyStringArray& result) {
    QString item = current.trimmed();
    current.clear();
    if (item.size() >= 2 && item.startsWith(kQuote) && item.endsWith(kQuote))
        item = item.mid(1, item.size() - 2);
    if (!item.trimmed().isEmpty())
        result << item;
}

}  // namespace

QString TObjStringUtils::GetPathFromDisplayName(const QString& DisplayName) {
    const QString name = DisplayName.trimmed();
    if (name.startsWith(QStringLiteral("file:"), Qt::CaseInsensitive)) {
        const QUrl url(name);
        return url.isLocalFile() ? QDir::cleanPath(url.toLocalFile()) : QString();
    }
    if (name.isEmpty() || !QFileInfo(name).isAbsolute())
        return {};
    return QDir::cleanPath(name);
}

TVeyStringArray TObjStringUtils::SplitBy(const QString& Text, QChar Separator) {
    const QString text = QuoteEdgeApostrophes(TrimControls(Text), Separator);
    TVeyStringArray result;
    QString current;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        if (c == kQuote && (i == 0 || text[i - 1] == Separator)) {
            if (!current.isEmpty())
                Flush(current, result);
            qsizetype close = -1;
            for (qsizetype j = i + 1; j < n && close < 0; ++j)
                if (text[j] == kQuote && (j == n - 1 || text[j + 1] == Separator))
                    close = j;
            if (close >= 0) {
                QString item = text.mid(i + 1, close - i - 1);
                Flush(item, result);
                i = close + 1;  // the loop steps over the separator
                continue;
            }
            current += c;
        } else if (c == Separator) {
            Flush(current, result);
        } else {
            current += c;
        }
        if (i == n - 1)
            Flush(current, result);
    }
    return result;
}

TVeyStringArray TObjStringUtils::SplitList(const QString& Text) {
    TVeyStringArray result = SplitBy(Text, u',');
    if (result.size() == 1)
        result = SplitBy(Text, u';');
    if (result.size() == 1)
        result = SplitBy(Text, u' ');
    return result;
}
