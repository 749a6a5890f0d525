/*
 * Collects name and value pairs in order and turns them into a form body or query string only when
 * asked. Each pair keeps its own escape mode, so values to be escaped and ready-made ones can mix
 * in one body. EncodedBytes and AppendTo both build on Encoded, which works afresh from the pairs
 * on each call.
 */
#include "JebFormBody.h"

#include "CodePage.h"
#include "JebLibUtils.h"

namespace {

bool IsUnreserved(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_' || c == '~';
}

// Lower-case hex, as every encoder of this program writes it.
QString PercentEncode(const QByteArray& bytes) {
    static constexpr char hex[] = "0123456789abcdef";
    QString out;
    out.reserve(bytes.size() * 3);
    for (const char c : bytes) {
        if (IsUnreserved(c)) {
            out += QLatin1Char(c);
            continue;
        }
        // The cast keeps bytes above 127 from indexing hex with a negative number; é in UTF-8 is
        // C3 A9 and becomes "%c3%a9".
        const auto byte = static_cast<unsigned char>(c);
        out += QLatin1Char('%');
        out += QLatin1Char(hex[byte >> 4]);
        out += QLatin1Char(hex[byte & 0x0F]);
    }
    return out;
}

}  // namespace

QString HttpMethodName(TJebHttpMethod method) {
    switch (method) {
    case TJebHttpMethod::Post:
        return QStringLiteral("POST");
    case TJebHttpMethod::Get:
        return QStringLiteral("GET");
    case TJebHttpMethod::Put:
        return QStringLiteral("PUT");
    case TJebHttpMethod::Delete:
        return QStringLiteral("DELETE");
    }
    return QStringLiteral("POST");
}

QString TJebFormBody::Escape(const QString& value, TJebFormEscape escape, int codePage) {
    switch (escape) {
    case TJebFormEscape::Raw:
        return value;
    case TJebFormEscape::Percent:
        return PercentEncode(EncodeToCodePage(value, codePage));
    case TJebFormEscape::Form:
        break;
    }
    return TJebLibUtils::FormURLEncodeRaw(EncodeToCodePage(value, codePage));
}

TJebFormBody& TJebFormBody::Add(const QString& name, const QString& value) {
    return Add(name, value, escape_);
}

TJebFormBody& TJebFormBody::Add(const QString& name, qint64 value) {
    // Digits and a minus sign need no escaping in any mode, so the number goes out Raw.
    return Add(name, QString::number(value), TJebFormEscape::Raw);
}

TJebFormBody& TJebFormBody::Add(const QString& name, const QString& value, TJebFormEscape escape) {
    pairs_.push_back({name, value, escape});
    return *this;
}

TJebFormBody& TJebFormBody::AddIf(const QString& name, const QString& value) {
    if (!value.isEmpty())
        Add(name, value);
    return *this;
}

QString TJebFormBody::Encoded() const {
    QString out;
    for (const TJebFormPair& pair : pairs_) {
        // Even a pair with an empty name and value leaves "=", so out is empty only before the
        // first pair.
        if (!out.isEmpty())
            out += QLatin1Char('&');
        // Names are not escaped; callers must pass them in wire form.
        out += pair.Name;
        out += QLatin1Char('=');
        out += Escape(pair.Value, pair.Escape, codePage_);
    }
    return out;
}

QByteArray TJebFormBody::EncodedBytes() const {
    return Encoded().toLatin1();
}

QString TJebFormBody::AppendTo(const QString& url) const {
    if (pairs_.empty())
        return url;
    // Adding a=2 to "/p?x=1" gives "/p?x=1&a=2", and to "/p" gives "/p?a=2".
    return url + (url.contains(QLatin1Char('?')) ? QLatin1Char('&') : QLatin1Char('?')) + Encoded();
}
