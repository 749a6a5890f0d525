#pragma once
// One form body or query: ordered name and value pairs, encoded once when
// sent. The OAuth signer signs these same pairs, so what is signed is what
// goes on the wire.
#include <QString>
#include <QStringView>
#include <cstdint>
#include <vector>

enum class TJebHttpMethod : uint8_t { Post = 0, Get = 1, Put = 2, Delete = 3 };

[[nodiscard]] QString HttpMethodName(TJebHttpMethod method);

// How a value is escaped on the wire.
enum class TJebFormEscape : uint8_t {
    Form,     // application/x-www-form-urlencoded: space as '+'
    Percent,  // RFC 3986: only unreserved characters kept, space as %20
    Raw       // already in wire form (a site's own escaping); sent as it stands
};

struct TJebFormPair {
    QString Name;
    QString Value;
    TJebFormEscape Escape = TJebFormEscape::Form;
};

class TJebFormBody {
public:
    // codePage 0 is the system's code page; 65001 is UTF-8.
    explicit TJebFormBody(int codePage = 65001, TJebFormEscape escape = TJebFormEscape::Form)
        : codePage_(codePage), escape_(escape) {}

    // A pair escaped with the body's escape.
    TJebFormBody& Add(const QString& name, const QString& value);
    TJebFormBody& Add(const QString& name, qint64 value);
    // A pair with its own escape (Raw: the value is sent as given).
    TJebFormBody& Add(const QString& name, const QString& value, TJebFormEscape escape);
    // Only when the value is not empty.
    TJebFormBody& AddIf(const QString& name, const QString& value);

    [[nodiscard]] const std::vector<TJebFormPair>& Pairs() const { return pairs_; }
    [[nodiscard]] bool IsEmpty() const { return pairs_.empty(); }
    [[nodiscard]] int CodePage() const { return codePage_; }

    // "a=1&b=2", each value escaped once in the body's code page.
    [[nodiscard]] QString Encoded() const;
    // Encoded() as bytes (the wire form is ASCII).
    [[nodiscard]] QByteArray EncodedBytes() const;
    // url + '?' (or '&' when url has a query already) + Encoded(); url alone when empty.
    [[nodiscard]] QString AppendTo(const QString& url) const;

    // One value escaped as a pair of this body would be.
    [[nodiscard]] static QString Escape(const QString& value, TJebFormEscape escape, int codePage);

private:
    int codePage_;
    TJebFormEscape escape_;
    std::vector<TJebFormPair> pairs_;
};
