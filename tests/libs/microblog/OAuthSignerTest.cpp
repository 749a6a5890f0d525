// The OAuth signer's parts that the micro-blog protocol adds: canonical
// pairs, the reset between requests and encoded extra pairs, against the
// example request of RFC 5849 section 3.4.1.1.

#include "JebOAuth.h"
#include "Support.h"

namespace {

TEST(OAuthSigner, CanonicalPairsSignAsANormalisingServiceReadsThem) {
    const QString query = TJebOAuthRequest::CanonicalPairs("b5=%3D%253D&a3=a&c%40=&a2=r%20b");
    const QString body = TJebOAuthRequest::CanonicalPairs("c2&a3=2+q");
    EXPECT_EQ(query, "b5=%3D%253D&a3=a&c%40=&a2=r%20b");
    EXPECT_EQ(body, "c2=&a3=2%20q");

    TJebOAuthRequest request;
    request.SetConsumerKey("9djdj82h48djs9d2");
    request.SetToken("kkk9d7dh3k39sjv7");
    request.SetNonce("7d8f3e4a");
    request.SetTimestamp("137131201");
    request.SetIncludeVersion(false);
    request.SetSignatureMethod(TJebOAuthRequest::SigHMACSHA1);
    request.SetHTTPMethod(TJebHttpMethod::Post);
    request.SetURL("http://example.com/request?" + query);
    // Pairs in a site's own escaping are signed and sent as the service reads them.
    request.SetBody(
        TJebFormBody().Add("c2", "", TJebFormEscape::Raw).Add("a3", "2+q", TJebFormEscape::Raw));
    EXPECT_EQ(request.BodyText(), body);
    EXPECT_EQ(request.GetNormalizedParams(false),
              "a2=r%20b&a3=2%20q&a3=a&b5=%3D%253D&c%40=&c2=&oauth_consumer_key=9djdj82h48djs9d2&"
              "oauth_nonce=7d8f3e4a&oauth_signature_method=HMAC-SHA1&oauth_timestamp=137131201&"
              "oauth_token=kkk9d7dh3k39sjv7");
    EXPECT_EQ(request.GetSignatureBaseString(),
              "POST&http%3A%2F%2Fexample.com%2Frequest&a2%3Dr%2520b%26a3%3D2%2520q%26a3%3Da%26b5%"
              "3D%253D%25253D%26c%2540%3D%26c2%3D%26oauth_consumer_key%3D9djdj82h48djs9d2%26oauth_"
              "nonce%3D7d8f3e4a%26oauth_signature_method%3DHMAC-SHA1%26oauth_timestamp%"
              "3D137131201%26oauth_token%3Dkkk9d7dh3k39sjv7");

    const struct {
        const char* name;
        QString text, canonical;
    } cases[] = {
        {"form blanks and lower-case hex", "status=a+b%e4%bd%a0", "status=a%20b%E4%BD%A0"},
        {"reserved characters", "q=%26%3D%25%2B", "q=%26%3D%25%2B"},
        {"raw text", QStringLiteral("name=小 明&x"), "name=%E5%B0%8F%20%E6%98%8E&x="},
        {"empty pairs go", "&&a=1&", "a=1"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TJebOAuthRequest::CanonicalPairs(c.text), c.canonical) << c.name;
}

TEST(OAuthSigner, TheResetBetweenRequestsKeepsMethodAndTime) {
    TJebOAuthRequest request;
    request.SetConsumerKey("key");
    request.SetSignatureMethod(TJebOAuthRequest::SigHMACSHA1);
    request.SetTimestamp("137131201");
    request.SetToken("token");
    request.SetNonce("n1");
    request.SetURL("http://example.com/a?x=1");
    request.AddParameter("OAuth_Verifier", "a b&c");
    request.AddParameter("", "raw=1");
    request.ResetForRequest();
    EXPECT_EQ(request.Timestamp(), "137131201");
    EXPECT_EQ(request.SignatureMethod(), "HMAC-SHA1");
    EXPECT_EQ(request.ConsumerKey(), "key");
    EXPECT_TRUE(request.Token().isEmpty());
    EXPECT_TRUE(request.Nonce().isEmpty());
    EXPECT_TRUE(request.URL().isEmpty());

    request.SetNonce("n2");
    request.SetIncludeVersion(false);
    request.SetURL("http://example.com/b");
    request.AddParameter("OAuth_Verifier", "a b&c");
    request.AddParameter("", "raw=1");
    EXPECT_EQ(request.GetNormalizedParams(false),
              "oauth_consumer_key=key&oauth_nonce=n2&oauth_signature_method=HMAC-SHA1&"
              "oauth_timestamp=137131201&oauth_verifier=a%20b%26c&raw=1");
}

}  // namespace
