#pragma once

// Signs one HTTP request at a time by OAuth 1.0 (RFC 5849). The owner sets
// credentials, method and URL; the object makes nonce and time stamp once
// per request and caches what it computed until Reset, so a signed URL and
// an Authorization header built from one state agree. It sends nothing.
// Used by one thread at a time.

#include "JebFormBody.h"

#include <QString>
#include <QStringList>

class TJebOAuthRequest {
public:
    enum : uint8_t { SigHMACSHA1 = 1, SigRSASHA1 = 2, SigPlainText = 3 };

    TJebOAuthRequest();

    // Clears the request and the caches; keeps the consumer credentials,
    // the time offset, the codes and the switches.
    void Reset();
    // Between the requests of one operation: clears the request and the
    // caches like Reset, but keeps the signature method and the time stamp.
    void ResetForRequest();

    void SetConsumerKey(const QString& key) { consumerKey_ = key; }
    void SetConsumerSecret(const QString& secret) { consumerSecret_ = secret; }
    void SetToken(const QString& token) { token_ = token; }
    void SetTokenSecret(const QString& secret) { tokenSecret_ = secret; }
    void SetTimeOffset(int32_t seconds) { timeOffset_ = seconds; }
    void SetHTTPMethod(TJebHttpMethod method);
    void SetSignatureMethod(uint8_t code);
    // Scheme and host are taken in lower case; a port that is not the
    // scheme's default stays with the host, as the base string needs it.
    void SetURL(const QString& url);
    void SetHost(const QString& host) { host_ = host; }
    // The form that is sent: its pairs are signed as BodyText gives them,
    // and BodyText is what goes on the wire, so the two cannot differ.
    void SetBody(const TJebFormBody& body) { bodyParams_ = FormText(body); }
    [[nodiscard]] const QString& BodyText() const { return bodyParams_; }
    // A further "name=value" text, already percent-encoded.
    void AddExtraParam(const QString& param) { extraParams_ << param; }
    // A further pair, encoded here (the name in lower case); a value without
    // a name is taken as an encoded pair.
    void AddParameter(const QString& name, const QString& value);
    // Off leaves "oauth_version" out, as RFC 5849's own examples do.
    void SetIncludeVersion(bool include) { includeVersion_ = include; }
    void SetSignatureInParams(bool inParams) { signatureInParams_ = inParams; }
    // Fixed values for a reproducible signature; empty makes fresh ones.
    void SetNonce(const QString& nonce) { nonce_ = nonce; }
    void SetTimestamp(const QString& timestamp) { timestamp_ = timestamp; }

    [[nodiscard]] QString GetNormalizedParams(bool force);
    [[nodiscard]] QString GetSignatureBaseString();
    // Raises EJebOAuthError for a method it cannot sign (RSA-SHA1) and for
    // PLAINTEXT outside https, whose signature would carry the secrets in
    // the clear; no signature is made then.
    void Sign();
    void EnsureSigned();
    [[nodiscard]] QString GetSignedParams(bool decodeSignature);
    [[nodiscard]] QString GetSignedURL();

    [[nodiscard]] const QString& Scheme() const { return scheme_; }
    [[nodiscard]] const QString& Host() const { return host_; }
    [[nodiscard]] const QString& Path() const { return path_; }
    [[nodiscard]] const QString& Query() const { return query_; }
    [[nodiscard]] const QString& URL() const { return url_; }
    [[nodiscard]] const QString& HTTPMethod() const { return httpMethod_; }
    [[nodiscard]] TJebHttpMethod HTTPMethodCode() const { return httpMethodCode_; }
    [[nodiscard]] const QString& SignatureMethod() const { return signatureMethod_; }
    [[nodiscard]] const QString& ConsumerKey() const { return consumerKey_; }
    [[nodiscard]] const QString& Token() const { return token_; }
    [[nodiscard]] const QString& Nonce() const { return nonce_; }
    [[nodiscard]] const QString& Timestamp() const { return timestamp_; }
    [[nodiscard]] const QString& Version() const { return version_; }
    // Percent-encoded, ready for a URL or a header.
    [[nodiscard]] const QString& Signature() const { return signature_; }
    [[nodiscard]] bool IncludesVersion() const { return includeVersion_; }

    // RFC 5849 section 3.6: unreserved characters stay, every other UTF-8
    // byte becomes "%XX" with upper-case digits.
    [[nodiscard]] static QString Encode(const QString& text);
    // "%XX" bytes and "%uXXXX" characters; the bytes read as UTF-8.
    [[nodiscard]] static QString DecodeURL(const QString& text);
    // Query or form text with every pair decoded ("+" a blank) and encoded
    // again as Encode does, a bare name as "name=": the text to send and to
    // sign, so that a service that normalises the pairs reads the same.
    [[nodiscard]] static QString CanonicalPairs(const QString& text);
    // The form's pairs encoded as Encode does, in their order. A Raw value
    // is in a site's own escaping and is read as form text first.
    [[nodiscard]] static QString FormText(const TJebFormBody& body);
    [[nodiscard]] static QString NewNonce();

private:
    [[nodiscard]] QString SigningKey() const;
    void SortAndJoin(QString& into);

    QStringList params_;
    QStringList extraParams_;
    uint8_t signatureMethodCode_ = 0;
    QString signatureMethod_;
    TJebHttpMethod httpMethodCode_ = TJebHttpMethod::Post;
    QString httpMethod_;
    QString scheme_;
    QString host_;
    QString path_;
    QString query_;
    QString version_ = QStringLiteral("1.0");
    QString nonce_;
    QString timestamp_;
    QString bodyParams_;
    QString consumerKey_;
    QString consumerSecret_;
    int32_t timeOffset_ = 0;
    QString url_;
    QString signedURL_;
    QString normalizedParams_;
    QString baseString_;
    QString signature_;
    QString signedParams_;
    QString tokenSecret_;
    QString token_;
    bool signatureInParams_ = false;
    bool includeVersion_ = true;
};
