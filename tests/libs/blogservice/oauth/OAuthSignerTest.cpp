/*
 * Checks the OAuth 1.0 signer against published examples and against Python's oauthlib. A request
 * object is filled through its setters, then signed either by Sign or on demand when the signed
 * address is asked for; the time stamp and nonce are fixed so that the result can be repeated. The
 * tests compare the base string, the signature, the signed address and the form body, so a
 * difference can be traced to the step that caused it. Encoding, address splitting and the refused
 * signature methods have tests of their own.
 */
#include "JebOAuth.h"
#include "Support.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace OAuthTest;

namespace {

// One request with its expected signature. The signature is in plain Base64, not percent-encoded,
// and the address still has its query, whose parameters are signed too.
struct TSignedCase {
    const char* name;
    TJebHttpMethod method;
    const char* url;
    const char* token;
    const char* tokenSecret;
    const char* timestamp;
    const char* nonce;
    const char* extra;  // "name=value", already encoded, or ""
    bool withVersion;
    const char* signature;
};

// OAuth Core 1.0 appendix A.5 and the three requests of RFC 5849 section 1.2.
const TSignedCase kVectors[] = {
    {"core 1.0 A.5", TJebHttpMethod::Get,
     "http://photos.example.net/photos?file=vacation.jpg&size=original", "nnch734d00sl2jdk",
     "pfkkdhi9sl3r4s00", "1191242096", "kllo9940pd9333jh", "", true,
     "tR3+Ty81lMeYAr/Fid0kMTYa/WM="},
    {"rfc 5849 initiate", TJebHttpMethod::Post, "https://photos.example.net/initiate", "", "",
     "137131200", "wIjqoS", "oauth_callback=http%3A%2F%2Fprinter.example.com%2Fready", false,
     "74KNZJeDHnMBp0EMJ9ZHt/XKycU="},
    {"rfc 5849 token", TJebHttpMethod::Post, "https://photos.example.net/token", "hh5s93j4hdidpola",
     "hdhd0244k9j7ao03", "137131201", "walatlh", "oauth_verifier=hfdp7dh39dks9884", false,
     "gKgrFCywp7rO0OXSjdot/IHF7IU="},
    {"rfc 5849 get", TJebHttpMethod::Get,
     "http://photos.example.net/photos?file=vacation.jpg&size=original", "nnch734d00sl2jdk",
     "pfkkdhi9sl3r4s00", "137131202", "chapoH", "", false, "MdpQcU8iPSUjWoN/UDMsK2sui9I="},
};

void Prepare(TJebOAuthRequest& oauth, const TSignedCase& c) {
    // One object serves several cases, so Reset has to come first: a parameter added for one case
    // would otherwise be signed in the next.
    oauth.Reset();
    oauth.SetConsumerKey(QStringLiteral("dpf43f3p2l4k3l03"));
    oauth.SetConsumerSecret(QStringLiteral("kd24iq12o263ja94"));
    oauth.SetSignatureMethod(TJebOAuthRequest::SigHMACSHA1);
    oauth.SetURL(QLatin1String(c.url));
    oauth.SetHTTPMethod(c.method);
    oauth.SetToken(QLatin1String(c.token));
    oauth.SetTokenSecret(QLatin1String(c.tokenSecret));
    // A signature covers the time stamp and the nonce, so both must be the published ones for the
    // published signature to come out.
    oauth.SetTimestamp(QLatin1String(c.timestamp));
    oauth.SetNonce(QLatin1String(c.nonce));
    // The Core 1.0 example signs oauth_version and the RFC 5849 ones leave it out. The parameter
    // changes the base string, so each case has to say which it is.
    oauth.SetIncludeVersion(c.withVersion);
    if (*c.extra)
        oauth.AddExtraParam(QLatin1String(c.extra));
}

// A Python string literal of text, every character outside ASCII escaped.
QString PyString(const QString& text) {
    QString out = QStringLiteral("'");
    for (const QChar c : text) {
        // A backslash or a quote would otherwise end the literal or start an escape in it.
        if (c == '\\' || c == '\'')
            out += '\\';
        if (c.unicode() < 0x20 || c.unicode() > 0x7e)
            out += QStringLiteral("\\u%1").arg(int(c.unicode()), 4, 16, QLatin1Char('0'));
        else
            out += c;
    }
    return out + '\'';
}

}  // namespace

TEST(OAuthSigner, PublishedVectorsGiveTheirSignatures) {
    TJebOAuthRequest oauth;
    for (const TSignedCase& c : kVectors) {
        SCOPED_TRACE(c.name);
        Prepare(oauth, c);
        oauth.Sign();
        // The signer keeps its signature percent-encoded, with %2B for a plus, so it is decoded
        // before the comparison with plain Base64.
        EXPECT_EQ(TJebOAuthRequest::DecodeURL(oauth.Signature()), QLatin1String(c.signature));
    }
    // The loop has left the last case in the object, so the first is loaded again for the checks
    // below.
    Prepare(oauth, kVectors[0]);
    // Method, address and parameters are joined by bare ampersands. The query moves into the
    // sorted parameters, which are then encoded as a whole, so = and & between them turn into %3D
    // and %26.
    EXPECT_EQ(oauth.GetSignatureBaseString(),
              QStringLiteral("GET&http%3A%2F%2Fphotos.example.net%2Fphotos&file%3Dvacation.jpg%"
                             "26oauth_consumer_key%3Ddpf43f3p2l4k3l03%26oauth_nonce%"
                             "3Dkllo9940pd9333jh%26oauth_signature_method%3DHMAC-SHA1%"
                             "26oauth_timestamp%3D1191242096%26oauth_token%3Dnnch734d00sl2jdk%"
                             "26oauth_version%3D1.0%26size%3Doriginal"));
    // The signed URL drops the old query, sorts the parameters in and ends
    // with the encoded signature.
    EXPECT_EQ(oauth.GetSignedURL(),
              QStringLiteral("http://photos.example.net/photos?file=vacation.jpg&oauth_consumer_"
                             "key=dpf43f3p2l4k3l03&oauth_nonce=kllo9940pd9333jh&oauth_signature_"
                             "method=HMAC-SHA1&oauth_timestamp=1191242096&oauth_token="
                             "nnch734d00sl2jdk&oauth_version=1.0&size=original&oauth_signature="
                             "tR3%2BTy81lMeYAr%2FFid0kMTYa%2FWM%3D"));
    // Once signed, the address is kept: setting another one does not alter what GetSignedURL
    // returns. The first 31 characters are enough to tell the two apart.
    oauth.SetURL(QStringLiteral("http://elsewhere.invalid/"));
    EXPECT_EQ(oauth.GetSignedURL().left(31), QStringLiteral("http://photos.example.net/photo"));
}

// No secret is set, because the base string does not contain one; secrets enter only into the key
// of the signature.
TEST(OAuthSigner, BaseStringOfSection3411) {
    TJebOAuthRequest oauth;
    oauth.SetConsumerKey(QStringLiteral("9djdj82h48djs9d2"));
    oauth.SetSignatureMethod(TJebOAuthRequest::SigHMACSHA1);
    // Encoding shows in b5: %3D%253D is decoded to =%3D, encoded again to %3D%253D, and encoded
    // once more with the whole list to %253D%25253D. Sorting works on the encoded names, so c%40
    // comes before c2, as % sorts before 2.
    oauth.SetURL(QStringLiteral("http://example.com/request?b5=%3D%253D&a3=a&c%40=&a2=r%20b"));
    oauth.SetHTTPMethod(TJebHttpMethod::Post);
    oauth.SetToken(QStringLiteral("kkk9d7dh3k39sjv7"));
    // Form fields are signed together with the query. The name a3 occurs in both, and equal names
    // are ordered by value, so 2%20q goes before a.
    oauth.SetBody(TJebFormBody().Add("c2", "").Add("a3", "2 q"));
    oauth.SetTimestamp(QStringLiteral("137131201"));
    oauth.SetNonce(QStringLiteral("7d8f3e4a"));
    oauth.SetIncludeVersion(false);
    EXPECT_EQ(oauth.GetSignatureBaseString(),
              QStringLiteral("POST&http%3A%2F%2Fexample.com%2Frequest&a2%3Dr%2520b%26a3%3D2%2520q%"
                             "26a3%3Da%26b5%3D%253D%25253D%26c%2540%3D%26c2%3D%26oauth_consumer_"
                             "key%3D9djdj82h48djs9d2%26oauth_nonce%3D7d8f3e4a%26oauth_signature_"
                             "method%3DHMAC-SHA1%26oauth_timestamp%3D137131201%26oauth_token%"
                             "3Dkkk9d7dh3k39sjv7"));
}

TEST(OAuthSigner, PlaintextOnlyOverHttpsAndRsaNever) {
    TJebOAuthRequest oauth;
    oauth.SetConsumerSecret(QStringLiteral("ja893SD9"));
    oauth.SetSignatureMethod(TJebOAuthRequest::SigPlainText);
    oauth.SetURL(QStringLiteral("https://server.example.com/request_temp_credentials"));
    // The signature below is the consumer secret and an encoded ampersand with nothing after it: a
    // token secret counts only when there is a token.
    oauth.SetTokenSecret(QStringLiteral("ignored without a token"));
    oauth.Sign();
    EXPECT_EQ(oauth.Signature(), QStringLiteral("ja893SD9%26"));

    // The last two rows use https, so it is the method itself that is refused there and not the
    // connection.
    const struct {
        const char* name;
        uint8_t method;
        const char* url;
    } refused[] = {
        {"plaintext over http", TJebOAuthRequest::SigPlainText, "http://server.example.com/r"},
        {"rsa-sha1", TJebOAuthRequest::SigRSASHA1, "https://server.example.com/r"},
        {"unknown method", 9, "https://server.example.com/r"},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.name);
        // Drops the signature made above, so the empty one checked at the end of the round shows
        // that the refusal left none behind.
        oauth.Reset();
        oauth.SetSignatureMethod(c.method);
        oauth.SetURL(QLatin1String(c.url));
        try {
            (void)oauth.GetSignedURL();
            ADD_FAILURE() << "signed";
        } catch (const Exception& e) {
            // The class name is checked so that an unrelated exception does not pass for a
            // refusal.
            EXPECT_EQ(e.ClassName(), QStringLiteral("EJebOAuthError"));
        }
        EXPECT_TRUE(oauth.Signature().isEmpty());
    }
}

TEST(OAuthSigner, EncodingAndUrlParts) {
    // Space becomes %20 and not a plus, the asterisk is encoded, the tilde is kept, and é is
    // encoded as its two UTF-8 bytes.
    EXPECT_EQ(TJebOAuthRequest::Encode(QStringLiteral("a b+c~d*é")),
              QStringLiteral("a%20b%2Bc~d%2A%C3%A9"));
    // Decoding also takes the %uXXXX form and leaves a plus alone. Form text that uses a plus for
    // a space has to be converted before it gets here.
    EXPECT_EQ(TJebOAuthRequest::DecodeURL(QStringLiteral("%C3%A9%u4E2D+x")),
              QStringLiteral("é中+x"));

    const struct {
        const char* url;
        const char* scheme;
        const char* host;
        const char* path;
        const char* query;
    } urls[] = {
        {"HTTP://Example.COM:80/a?b=1", "http://", "example.com", "/a", "b=1"},
        {"https://example.com:443", "https://", "example.com", "/", ""},
        {"http://127.0.0.1:8080/x/y#frag", "http://", "127.0.0.1:8080", "/x/y", ""},
        {"https://user@h.example:8443/p?q", "https://", "h.example:8443", "/p", "q"},
        {"no host at all", "http://", "", "", ""},
    };
    // One object takes the addresses in turn, so a part left over from the one before would show
    // up, as the query q would in the last row.
    TJebOAuthRequest oauth;
    for (const auto& u : urls) {
        SCOPED_TRACE(u.url);
        oauth.SetURL(QLatin1String(u.url));
        EXPECT_EQ(oauth.Scheme(), QLatin1String(u.scheme));
        EXPECT_EQ(oauth.Host(), QLatin1String(u.host));
        EXPECT_EQ(oauth.Path(), QLatin1String(u.path));
        EXPECT_EQ(oauth.Query(), QLatin1String(u.query));
    }
    // A fresh nonce per request: 32 lower-case hexadecimal digits.
    const QString nonce = TJebOAuthRequest::NewNonce();
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9a-f]{32}$")).match(nonce).hasMatch());
    EXPECT_NE(nonce, TJebOAuthRequest::NewNonce());
}

// Requests beyond the published vectors, signed here and by oauthlib's
// Client with the same nonce and time stamp.
TEST(OAuthSigner, AgreesWithOAuthlibsClient) {
    // The rows vary what enters the base string: form fields, encoded characters outside ASCII, a
    // port that is not the default, and a request without a token.
    const struct {
        const char* name;
        TJebHttpMethod method;
        const char* url;     // as sent, already encoded
        const char* body;    // form body, in wire form
        const char* pyBody;  // the same body for oauthlib, or None
        const char* token;
    } cases[] = {
        {"body parameters", TJebHttpMethod::Post, "http://api.example.com/notes?z=1",
         "title=Hello%20World&a=%2B", "'title=Hello%20World&a=%2B'", "tok"},
        {"non-ascii", TJebHttpMethod::Get,
         "http://api.example.com/people/%E4%B8%AD?q=%C3%A9t%C3%A9", "", "None", "tok"},
        {"a port", TJebHttpMethod::Delete, "http://127.0.0.1:8123/note/5", "", "None", "tok"},
        {"no token", TJebHttpMethod::Get, "https://api.example.com/service/request_token", "",
         "None", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TJebOAuthRequest oauth;
        oauth.SetConsumerKey(kKey);
        oauth.SetConsumerSecret(kSecret);
        oauth.SetSignatureMethod(TJebOAuthRequest::SigHMACSHA1);
        oauth.SetURL(QLatin1String(c.url));
        oauth.SetHTTPMethod(c.method);
        oauth.SetToken(QLatin1String(c.token));
        oauth.SetTokenSecret(*c.token ? QStringLiteral("tsecret") : QString());
        TJebFormBody body;
        // Splits the wire text at & and then at the first =, so a value may contain further ones.
        // The parts are already encoded and are added as Raw, or %20 would be encoded a second
        // time. An empty body gives no pairs.
        for (const QString& pair : QString::fromLatin1(c.body).split('&', Qt::SkipEmptyParts))
            body.Add(pair.section('=', 0, 0), pair.section('=', 1), TJebFormEscape::Raw);
        oauth.SetBody(body);
        // The time stamp and the nonce must equal those written into the Python code below, or the
        // two signatures cannot match.
        oauth.SetTimestamp(QStringLiteral("1300000000"));
        oauth.SetNonce(QStringLiteral("abcdef0123456789abcdef0123456789"));
        oauth.Sign();
        // Ends in a comma so that it fits into the argument list of Client; without a token the
        // whole piece is left out.
        const QString tokenArgs =
            *c.token ? QStringLiteral("resource_owner_key='%1', resource_owner_secret='tsecret',")
                           .arg(QLatin1String(c.token))
                     : QString();
        // The values go in through a single arg call, which does not look for markers in text it
        // has just inserted. In chained calls, the %2B in a body would be taken for marker 2. The
        // Content-Type header is what makes oauthlib sign the body, so it is sent only when there
        // is one.
        const QString code =
            QStringLiteral(
                "from oauthlib.oauth1 import Client\n"
                "c = Client('%1', client_secret='%2', %3 timestamp='1300000000', "
                "nonce='abcdef0123456789abcdef0123456789')\n"
                "h = {'Content-Type': 'application/x-www-form-urlencoded'} if %4 else {}\n"
                "_, headers, _ = c.sign('%5', http_method='%6', body=%4, headers=h)\n"
                "import re; print(re.search(r'oauth_signature=\"([^\"]*)\"', "
                "headers['Authorization']).group(1))\n")
                .arg(kKey, kSecret, tokenArgs, QLatin1String(c.pyBody), QLatin1String(c.url),
                     HttpMethodName(c.method));
        // Both sides are compared in percent-encoded form, as the signature stands in the header.
        EXPECT_EQ(oauth.Signature(), Python(code));
    }
}

// A form built pair by pair, each escape kind and a repeated name in it:
// oauthlib signs the same pairs encoded by Python, and then the text that
// goes on the wire; both give this signer's signature, so what is sent is
// what was signed.
TEST(OAuthSigner, SignsAFormAsOAuthlibSignsItsPairs) {
    // The pairs are chosen to differ in how they are encoded. The two status fields stay apart and
    // in their place on the wire, though signing sorts them.
    TJebFormBody form;
    form.Add("status", QStringLiteral("a b+c & 小明 ~!*"))
        .Add("count", qint64(20))
        .Add("lang", "zh cn", TJebFormEscape::Percent)
        .Add("site", "x%2By+z", TJebFormEscape::Raw)
        .Add("empty", "")
        .Add("status", "again");
    TJebOAuthRequest oauth;
    oauth.SetConsumerKey(kKey);
    oauth.SetConsumerSecret(kSecret);
    oauth.SetSignatureMethod(TJebOAuthRequest::SigHMACSHA1);
    oauth.SetHTTPMethod(TJebHttpMethod::Post);
    oauth.SetURL(QStringLiteral("http://api.example.com/statuses/update.xml?z=1"));
    oauth.SetToken(QStringLiteral("tok"));
    oauth.SetTokenSecret(QStringLiteral("tsecret"));
    oauth.SetBody(form);
    oauth.SetTimestamp(QStringLiteral("1300000000"));
    oauth.SetNonce(QStringLiteral("abcdef0123456789abcdef0123456789"));
    oauth.Sign();
    // What is sent is already normalised: the Raw value x%2By+z goes out as x%2By%20z, its plus
    // read as a space, and ! and * are encoded while ~ is not.
    EXPECT_EQ(oauth.BodyText(),
              QStringLiteral("status=a%20b%2Bc%20%26%20%E5%B0%8F%E6%98%8E%20~%21%2A&count=20&"
                             "lang=zh%20cn&site=x%2By%20z&empty=&status=again"));

    // The pairs as Python values: the Raw one read as form text.
    QString pairs;
    for (const TJebFormPair& pair : form.Pairs()) {
        QString value = pair.Value;
        // The plus signs must be replaced before decoding: x%2By+z becomes "x%2By z" and then "x+y
        // z". In the other order the decoded plus would turn into a space as well.
        if (pair.Escape == TJebFormEscape::Raw)
            value = TJebOAuthRequest::DecodeURL(value.replace('+', ' '));
        pairs += QStringLiteral("(%1, %2), ").arg(PyString(pair.Name), PyString(value));
    }
    // The Python loop signs two bodies, first the pairs as Python encodes them, then BodyText as
    // sent, and prints one signature for each. A single arg call is needed here too, because
    // BodyText is full of percent signs.
    const QString code =
        QStringLiteral(
            "import re\n"
            "from urllib.parse import quote, urlencode\n"
            "from oauthlib.oauth1 import Client\n"
            "c = Client('%1', client_secret='%2', resource_owner_key='tok', "
            "resource_owner_secret='tsecret', timestamp='1300000000', "
            "nonce='abcdef0123456789abcdef0123456789')\n"
            "h = {'Content-Type': 'application/x-www-form-urlencoded'}\n"
            "for body in (urlencode([%3], quote_via=quote), %4):\n"
            "    _, headers, _ = c.sign('http://api.example.com/statuses/update.xml?z=1', "
            "http_method='POST', body=body, headers=h)\n"
            "    print(re.search(r'oauth_signature=\"([^\"]*)\"', "
            "headers['Authorization']).group(1))\n")
            .arg(kKey, kSecret, pairs, PyString(oauth.BodyText()));
    // The signature is expected twice, one line for each body.
    EXPECT_EQ(Python(code), oauth.Signature() + '\n' + oauth.Signature());
}
