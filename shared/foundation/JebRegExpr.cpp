#include "JebRegExpr.h"

#include "Exception.h"

#include <QHash>
#include <QRegularExpression>

#include <mutex>

namespace {

// Walks the matches left to right, at most limit of them when limit is above
// 0; the text between them is copied.
template <class Replace>
QString RewriteMatches(const QString& text, const QRegularExpression& expr, Replace replace,
                       int limit = 0) {
    if (!expr.isValid())
        return text;
    QString result;
    qsizetype pos = 0;
    int count = 0;
    for (auto it = expr.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        result += QStringView(text).mid(pos, match.capturedStart() - pos);
        result += replace(match);
        pos = match.capturedEnd();
        if (++count == limit)
            break;
    }
    result += QStringView(text).mid(pos);
    return result;
}

QString Substitute(const QString& templ, const QRegularExpressionMatch& match) {
    QString out;
    for (qsizetype i = 0; i < templ.size(); ++i) {
        const QChar c = templ[i];
        if (c != u'$' || i + 1 >= templ.size()) {
            out += c;
            continue;
        }
        const QChar next = templ[i + 1];
        if (next == u'&') {
            out += match.captured(0);
            ++i;
        } else if (next.isDigit() && next.unicode() < 128) {
            out += match.captured(next.digitValue());
            ++i;
        } else if (next == u'{') {
            const qsizetype close = templ.indexOf(u'}', i + 2);
            bool ok = false;
            const int group =
                close < 0 ? -1 : QStringView(templ).mid(i + 2, close - i - 2).toInt(&ok);
            if (!ok) {
                out += c;
                continue;
            }
            out += match.captured(group);
            i = close;
        } else {
            out += c;
        }
    }
    return out;
}

// One compiled expression per pattern text, made once and shared by every
// thread: a copy shares the compiled pattern, and matching does not change
// it. The callers' patterns are a fixed set; a cache that fills up anyway
// starts again.
QRegularExpression Compiled(const QString& pattern) {
    constexpr qsizetype kMostPatterns = 512;
    static std::mutex lock;
    static QHash<QString, QRegularExpression> cache;
    const std::lock_guard guard(lock);
    const auto found = cache.constFind(pattern);
    if (found != cache.constEnd())
        return *found;
    if (cache.size() >= kMostPatterns)
        cache.clear();
    QRegularExpression expr(pattern);
    expr.optimize();
    return *cache.insert(pattern, expr);
}

QRegularExpression CompileOrRaise(const QString& pattern) {
    QRegularExpression expr = Compiled(pattern);
    if (!expr.isValid())
        throw Exception(
            QStringLiteral("Invalid pattern \"%1\": %2").arg(pattern, expr.errorString()));
    return expr;
}

}  // namespace

QString TJebRegExpr::DecodeUnicodeEscapes(const QString& text) {
    // One per thread: the providers call from their task threads.
    thread_local const QRegularExpression expr(QStringLiteral("[\\\\]u([0-9a-fA-F]{4})"));
    return RewriteMatches(text, expr, [](const QRegularExpressionMatch& m) {
        QChar ch;
        return HexToChar(m.captured(1), ch) ? QString(ch) : m.captured(0);
    });
}

QString TJebRegExpr::DecodeNumericCharRefs(const QString& text) {
    thread_local const QRegularExpression expr(QStringLiteral("&#([0-9]+);"));
    return RewriteMatches(text, expr, [](const QRegularExpressionMatch& m) {
        const QString digits = m.captured(1);
        bool ok = false;
        const uint value = digits.toUInt(&ok);
        if (!ok || value > 0x7FFFFFFF)
            return digits;
        if (value > 0xFFFF && value <= 0x10FFFF) {
            const char32_t code = value;
            return QString::fromUcs4(&code, 1);
        }
        return QString(QChar(char16_t(value & 0xFFFF)));
    });
}

void TJebRegExpr::ReplaceWithCallback(const QString& text, const QString& pattern,
                                      const QString& templ, const TReplaceCallback& callback,
                                      QString& result, int limit) {
    const QRegularExpression expr = Compiled(pattern);
    result = RewriteMatches(
        text, expr,
        [&](const QRegularExpressionMatch& m) {
            const QString substituted = Substitute(templ, m);
            return callback ? callback(substituted) : substituted;
        },
        limit);
}

bool TJebRegExpr::HexToChar(const QString& digits, QChar& ch) {
    bool ok = false;
    const uint value = digits.toUInt(&ok, 16);
    if (!ok)
        return false;
    ch = QChar(char16_t(value & 0xFFFF));
    return true;
}

bool TJebRegExpr::DecToChar(const QString& digits, QChar& ch) {
    bool ok = false;
    const uint value = digits.toUInt(&ok, 10);
    if (!ok)
        return false;
    ch = QChar(char16_t(value & 0xFFFF));
    return true;
}

void TJebRegExpr::ReplaceMatchesWithEdges(const QString& text, const QString& pattern,
                                          const QString& templ, const QString& context,
                                          const TEdgesCallback& callback, QString& result) {
    result.clear();
    const QRegularExpression expr = CompileOrRaise(pattern);
    result = RewriteMatches(text, expr, [&](const QRegularExpressionMatch& m) {
        const QString substituted = Substitute(templ, m);
        const qsizetype lastAt = m.capturedEnd() - 1;
        const QString first = m.capturedLength() > 0 ? QString(text[m.capturedStart()]) : QString();
        const QString last =
            lastAt < 0 || lastAt >= text.size() - 1 ? QString() : QString(text[lastAt]);
        return callback ? callback(substituted, first, last, context) : substituted;
    });
}

void TJebRegExpr::ReplaceMatchesWithContext(const QString& text, const QString& pattern,
                                            const QString& templ, const QString& firstContext,
                                            const QString& secondContext,
                                            const TContextCallback& callback, QString& result) {
    result.clear();
    const QRegularExpression expr = CompileOrRaise(pattern);
    result = RewriteMatches(text, expr, [&](const QRegularExpressionMatch& m) {
        const QString substituted = Substitute(templ, m);
        return callback ? callback(substituted, firstContext, secondContext) : substituted;
    });
}

void TJebRegExpr::FirstGroupMatch(const QString& text, const QString& pattern, QString& result) {
    const QRegularExpressionMatch match = CompileOrRaise(pattern).match(text);
    if (match.hasMatch())
        result = match.captured(1);
}
