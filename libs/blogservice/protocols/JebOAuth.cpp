/*
 * Builds the OAuth values of a request in stages, each kept in a member. SetURL splits the
 * address, GetNormalizedParams gathers and sorts the pairs, GetSignatureBaseString joins them with
 * method and address, and Sign turns that or the key into the signature that GetSignedParams and
 * GetSignedURL append. A stage runs the earlier one if its result is still empty. Setters leave
 * the cached texts alone, so all inputs go in before the first getter, and Reset or
 * ResetForRequest comes between requests.
 */
#include "JebOAuth.h"

#include "Exception.h"
#include "JebLibUtils.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <algorithm>

namespace {

const QString kOAuthError = QStringLiteral("EJebOAuthError");

// Only the first "=" splits: "a=b=c" has the name "a" and the value "b=c". A text without "=" is
// all name.
QString NameOf(const QString& param) {
    const qsizetype eq = param.indexOf(QLatin1Char('='));
    return eq < 0 ? param : param.left(eq);
}

QString ValueOf(const QString& param) {
    const qsizetype eq = param.indexOf(QLatin1Char('='));
    return eq < 0 ? QString() : param.mid(eq + 1);
}

// Names decide first and values only on a tie. Comparing the whole texts would put "a1=x" before
// "a=x", as digits sort below "=", and the service would compute another signature.
bool ParamLess(const QString& a, const QString& b) {
    const int byName = NameOf(a).compare(NameOf(b));
    return byName != 0 ? byName < 0 : ValueOf(a) < ValueOf(b);
}

void AddPieces(const QString& joined, QStringList& into) {
    for (const QString& piece : joined.split(QLatin1Char('&'), Qt::SkipEmptyParts))
        into << piece;
}

int HexDigit(QChar c) {
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    return -1;
}

// The value of count hexadecimal digits at from, or -1.
int HexAt(const QString& text, qsizetype from, int count) {
    // Checked before any character is read, so DecodeURL may ask past the end, as it does for a
    // trailing "%".
    if (from + count > text.size())
        return -1;
    int value = 0;
    for (int i = 0; i < count; ++i) {
        const int digit = HexDigit(text.at(from + i));
        if (digit < 0)
            return -1;
        // For "2F" the value goes 0, 2, then 2 * 16 + 15 = 47.
        value = value * 16 + digit;
    }
    return value;
}

QByteArray HmacSha1(const QByteArray& key, const QByteArray& data) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (!HMAC(EVP_sha1(), key.constData(), int(key.size()),
              reinterpret_cast<const unsigned char*>(data.constData()), size_t(data.size()), digest,
              &length))
        throw Exception(QStringLiteral("HMAC-SHA1 could not be computed"), kOAuthError);
    return QByteArray(reinterpret_cast<const char*>(digest), int(length));
}

QByteArray Md5Hex(const QByteArray& data) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (!EVP_Digest(data.constData(), size_t(data.size()), digest, &length, EVP_md5(), nullptr))
        throw Exception(QStringLiteral("MD5 could not be computed"), kOAuthError);
    return QByteArray(reinterpret_cast<const char*>(digest), int(length)).toHex();
}

bool IsDefaultPort(const QString& scheme, int port) {
    return (scheme == QLatin1String("https") && port == 443) ||
           (scheme == QLatin1String("http") && port == 80);
}

}  // namespace

TJebOAuthRequest::TJebOAuthRequest() {
    Reset();
}

void TJebOAuthRequest::Reset() {
    params_.clear();
    extraParams_.clear();
    signatureMethod_.clear();
    baseString_.clear();
    normalizedParams_.clear();
    signature_.clear();
    signedParams_.clear();
    url_.clear();
    signedURL_.clear();
    scheme_.clear();
    host_.clear();
    path_.clear();
    query_.clear();
    httpMethod_.clear();
    token_.clear();
    tokenSecret_.clear();
    nonce_.clear();
    timestamp_.clear();
    bodyParams_.clear();
}

void TJebOAuthRequest::ResetForRequest() {
    // Reset clears both texts, so they are copied first. The nonce is not kept, so the next
    // request gets a new one; token and token secret go too and must be set again.
    const QString method = signatureMethod_;
    const QString timestamp = timestamp_;
    Reset();
    signatureMethod_ = method;
    timestamp_ = timestamp;
}

void TJebOAuthRequest::AddParameter(const QString& name, const QString& value) {
    // The pair "Scope", "a b" is stored as "scope=a%20b"; an empty name with the value "x=1"
    // stores "x=1" untouched.
    if (!name.isEmpty() || value.isEmpty())
        extraParams_ << Encode(name.toLower()) + QLatin1Char('=') + Encode(value);
    else
        extraParams_ << value;
}

namespace {

// One pair of query or form text decoded: "+" a blank, "%XX" a byte.
QString DecodedFormText(QString text) {
    // Plus signs go before the escapes are decoded, so an escaped plus survives: "a+b%2B" reads "a
    // b+".
    text.replace(QLatin1Char('+'), QLatin1Char(' '));
    return TJebOAuthRequest::DecodeURL(text);
}

}  // namespace

// Keeps the order of the pairs and drops empty ones: "q=a+b&&x" becomes "q=a%20b&x=".
QString TJebOAuthRequest::CanonicalPairs(const QString& text) {
    QStringList pairs;
    for (const QString& pair : text.split(QLatin1Char('&'), Qt::SkipEmptyParts)) {
        const qsizetype equals = pair.indexOf(QLatin1Char('='));
        const QString name = equals < 0 ? pair : pair.left(equals);
        const QString value = equals < 0 ? QString() : pair.mid(equals + 1);
        pairs << Encode(DecodedFormText(name)) + QLatin1Char('=') + Encode(DecodedFormText(value));
    }
    return pairs.join(QLatin1Char('&'));
}

QString TJebOAuthRequest::FormText(const TJebFormBody& body) {
    QStringList pairs;
    for (const TJebFormPair& pair : body.Pairs()) {
        // A "+" in a Raw value means a blank and is sent as "%20"; in another value it is a real
        // plus and is sent as "%2B".
        const QString value =
            pair.Escape == TJebFormEscape::Raw ? DecodedFormText(pair.Value) : pair.Value;
        pairs << Encode(DecodedFormText(pair.Name)) + QLatin1Char('=') + Encode(value);
    }
    return pairs.join(QLatin1Char('&'));
}

void TJebOAuthRequest::SetHTTPMethod(TJebHttpMethod method) {
    httpMethodCode_ = method;
    httpMethod_ = HttpMethodName(method);
}

void TJebOAuthRequest::SetSignatureMethod(uint8_t code) {
    signatureMethodCode_ = code;
    static const char* const names[] = {"HMAC-SHA1", "RSA-SHA1", "PLAINTEXT"};
    // A code outside 1 to 3 is stored but leaves the earlier name in place; Sign then raises for
    // it.
    if (code >= 1 && code <= 3)
        signatureMethod_ = QLatin1String(names[code - 1]);
}

// The parts are reset first, so a text without "://" or without a host leaves host, path and query
// empty.
void TJebOAuthRequest::SetURL(const QString& url) {
    url_ = url;
    scheme_ = QStringLiteral("http://");
    host_.clear();
    path_.clear();
    query_.clear();
    QString rest = url.trimmed();
    // The fragment goes first, so that no "/", "?" or "://" inside it is taken for a part of the
    // address.
    const qsizetype fragment = rest.indexOf(QLatin1Char('#'));
    if (fragment >= 0)
        rest.truncate(fragment);
    const qsizetype sep = rest.indexOf(QLatin1String("://"));
    if (sep < 0)
        return;
    const QString scheme = rest.left(sep).toLower();
    rest = rest.mid(sep + 3);
    qsizetype end = 0;
    while (end < rest.size() && rest.at(end) != QLatin1Char('/') &&
           rest.at(end) != QLatin1Char('?'))
        ++end;
    QString authority = rest.left(end);
    rest = rest.mid(end);
    // User information is dropped, as the base string holds only host and port: "me@Host:8443"
    // ends as "host:8443".
    const qsizetype at = authority.lastIndexOf(QLatin1Char('@'));
    if (at >= 0)
        authority = authority.mid(at + 1);
    QString host = authority;
    int port = 0;
    const qsizetype colon = authority.lastIndexOf(QLatin1Char(':'));
    // A colon inside brackets belongs to an IPv6 address: "[::1]" has no port, "[::1]:8080" has
    // 8080.
    if (colon >= 0 && colon > authority.lastIndexOf(QLatin1Char(']'))) {
        host = authority.left(colon);
        bool ok = false;
        port = authority.mid(colon + 1).toInt(&ok);
        if (!ok)
            port = 0;
    }
    if (host.isEmpty())
        return;
    scheme_ =
        scheme == QLatin1String("https") ? QStringLiteral("https://") : QStringLiteral("http://");
    host_ = host.toLower();
    if (port > 0 && !IsDefaultPort(scheme, port))
        host_ += QLatin1Char(':') + QString::number(port);
    const qsizetype question = rest.indexOf(QLatin1Char('?'));
    path_ = question < 0 ? rest : rest.left(question);
    query_ = question < 0 ? QString() : rest.mid(question + 1);
    if (path_.isEmpty())
        path_ = QStringLiteral("/");
}

QString TJebOAuthRequest::GetNormalizedParams(bool force) {
    // Force rebuilds the list from the current inputs, yet nonce and time stamp are made only
    // while empty, so a rebuild keeps them.
    if (!force && !normalizedParams_.isEmpty())
        return normalizedParams_;
    params_.clear();
    if (nonce_.isEmpty())
        nonce_ = NewNonce();
    // The offset is subtracted: a clock reading of 1000 with an offset of 30 gives 970.
    if (timestamp_.isEmpty())
        timestamp_ = QString::number(TJebLibUtils::NowUnixStr().toLongLong() - timeOffset_);
    // Query and body pairs are taken as they stand, without another encoding; the body was already
    // encoded by FormText.
    AddPieces(query_, params_);
    AddPieces(bodyParams_, params_);
    params_ << QStringLiteral("oauth_consumer_key=") + consumerKey_
            << QStringLiteral("oauth_timestamp=") + timestamp_
            << QStringLiteral("oauth_nonce=") + nonce_;
    if (includeVersion_)
        params_ << QStringLiteral("oauth_version=") + version_;
    params_ << QStringLiteral("oauth_signature_method=") + signatureMethod_;
    if (!token_.isEmpty())
        params_ << QStringLiteral("oauth_token=") + token_;
    if (!signature_.isEmpty())
        params_ << QStringLiteral("oauth_signature=") + DecodeURL(signature_);
    params_ << extraParams_;
    SortAndJoin(normalizedParams_);
    return normalizedParams_;
}

void TJebOAuthRequest::SortAndJoin(QString& into) {
    // Sorts params_ in place, so GetSignedParams can add the signature to the same list and sort
    // again.
    std::stable_sort(params_.begin(), params_.end(), ParamLess);
    into = params_.join(QLatin1Char('&'));
}

QString TJebOAuthRequest::GetSignatureBaseString() {
    if (!baseString_.isEmpty())
        return baseString_;
    if (normalizedParams_.isEmpty())
        (void)GetNormalizedParams(false);
    // The joined pairs are encoded once more as a whole: "a=1&b=2" becomes "a%3D1%26b%3D2", which
    // leaves just the two separating "&" unescaped.
    baseString_ = httpMethod_ + QLatin1Char('&') + Encode(scheme_ + host_ + path_) +
                  QLatin1Char('&') + Encode(normalizedParams_);
    return baseString_;
}

QString TJebOAuthRequest::SigningKey() const {
    // The "&" stays even without a token: the secrets "s" and "t" give "s&t", and "s" alone gives
    // "s&". A token secret counts only when a token is set.
    QString key = Encode(consumerSecret_) + QLatin1Char('&');
    if (!token_.isEmpty())
        key += Encode(tokenSecret_);
    return key;
}

void TJebOAuthRequest::Sign() {
    if (signatureMethodCode_ == SigPlainText) {
        if (scheme_ != QLatin1String("https://"))
            throw Exception(QStringLiteral("A PLAINTEXT signature is sent over https only"),
                            kOAuthError);
        (void)GetSignatureBaseString();
        // The key itself is the signature, so "s&t" becomes "s%26t". The base string is not part
        // of it, but building it fills normalizedParams_, which GetSignedParams needs.
        signature_ = Encode(SigningKey());
        return;
    }
    if (signatureMethodCode_ != SigHMACSHA1)
        throw Exception(
            QStringLiteral("The signature method \"%1\" is not supported").arg(signatureMethod_),
            kOAuthError);
    const QByteArray base = GetSignatureBaseString().toLatin1();
    const QByteArray digest = HmacSha1(SigningKey().toLatin1(), base);
    // The 20 digest bytes make 28 Base64 characters; "+", "/" and "=" among them are escaped here,
    // so signature_ can go into a URL as it is.
    signature_ = Encode(QString::fromLatin1(digest.toBase64()));
}

void TJebOAuthRequest::EnsureSigned() {
    if (signature_.isEmpty())
        Sign();
}

QString TJebOAuthRequest::GetSignedParams(bool decodeSignature) {
    // The first call settles whether the signature is decoded; later calls get that same text
    // whatever they pass, until a reset.
    if (!signedParams_.isEmpty())
        return signedParams_;
    // Must come before normalizedParams_ is read, since signing is what fills it on a fresh
    // request.
    EnsureSigned();
    const QString value = decodeSignature ? DecodeURL(signature_) : signature_;
    if (!signatureInParams_) {
        signedParams_ = normalizedParams_ + QStringLiteral("&oauth_signature=") + value;
        return signedParams_;
    }
    params_ << QStringLiteral("oauth_signature=") + value;
    SortAndJoin(signedParams_);
    return signedParams_;
}

QString TJebOAuthRequest::GetSignedURL() {
    if (!signedURL_.isEmpty())
        return signedURL_;
    if (signedParams_.isEmpty())
        (void)GetSignedParams(false);
    // query_ is not added here, because its pairs are already among the signed parameters.
    signedURL_ = scheme_ + host_ + path_ + QLatin1Char('?') + signedParams_;
    return signedURL_;
}

QString TJebOAuthRequest::Encode(const QString& text) {
    static const char* const hex = "0123456789ABCDEF";
    QString out;
    const QByteArray bytes = text.toUtf8();
    out.reserve(bytes.size() * 3);
    for (const char c : bytes) {
        // Without the unsigned cast a byte above 127 could be negative and index outside the digit
        // table.
        const auto u = static_cast<unsigned char>(c);
        if ((u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') ||
            u == '-' || u == '.' || u == '_' || u == '~') {
            out += QLatin1Char(c);
        } else {
            out += QLatin1Char('%');
            out += QLatin1Char(hex[u >> 4]);
            out += QLatin1Char(hex[u & 15]);
        }
    }
    return out;
}

QString TJebOAuthRequest::DecodeURL(const QString& text) {
    QString out;
    // Bytes are gathered until another character comes, so that a multi-byte UTF-8 sequence is
    // decoded whole: "%C3%A9" gives one character, not two.
    QByteArray pending;
    const auto flush = [&] {
        if (!pending.isEmpty()) {
            out += QString::fromUtf8(pending);
            pending.clear();
        }
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('%')) {
            if (i + 1 < text.size() &&
                (text.at(i + 1) == QLatin1Char('u') || text.at(i + 1) == QLatin1Char('U'))) {
                const int code = HexAt(text, i + 2, 4);
                if (code >= 0) {
                    flush();
                    out += QChar(char16_t(code));
                    // With the loop's own step this passes the six characters of "%uXXXX".
                    i += 5;
                    continue;
                }
            }
            // A "%" without two hexadecimal digits falls through and stays as text, so "100%" is
            // unchanged.
            const int byte = HexAt(text, i + 1, 2);
            if (byte >= 0) {
                pending += char(byte);
                i += 2;
                continue;
            }
        }
        flush();
        out += c;
    }
    flush();
    return out;
}

QString TJebOAuthRequest::NewNonce() {
    // The digest is written as 32 characters from 0-9 and a-f, so the nonce needs no encoding in
    // the parameter list.
    return QString::fromLatin1(Md5Hex(TJebLibUtils::GUIDToHex(QString()).toLatin1()));
}
