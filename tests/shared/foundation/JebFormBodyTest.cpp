#include "JebFormBody.h"

#include <gtest/gtest.h>

namespace {

const QString kFormZhong = QString::fromUtf8("中");

TEST(JebFormBody, EncodesEachPairOnceInOrder) {
    struct Case {
        TJebFormBody body;
        const char* expected;
    };
    Case cases[] = {
        {TJebFormBody().Add("a", "x y").Add("b", "1&2=3"), "a=x+y&b=1%262%3d3"},
        {TJebFormBody(65001, TJebFormEscape::Percent).Add("q", "x y~*"), "q=x%20y~%2a"},
        {TJebFormBody().Add("t", kFormZhong), "t=%e4%b8%ad"},
        {TJebFormBody(936).Add("t", kFormZhong), "t=%d6%d0"},
        {TJebFormBody().Add("pre", "%3A+", TJebFormEscape::Raw).Add("n", qint64(-42)), "pre=%3A+&n=-42"},
        {TJebFormBody().AddIf("empty", "").AddIf("kept", "v"), "kept=v"},
        {TJebFormBody().Add("a", ""), "a="},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.body.Encoded(), QString::fromLatin1(c.expected));
}

TEST(JebFormBody, AppendsToAnAddressWithOrWithoutAQuery) {
    const TJebFormBody body = TJebFormBody().Add("page", qint64(2));
    EXPECT_EQ(body.AppendTo("http://h/p"), "http://h/p?page=2");
    EXPECT_EQ(body.AppendTo("http://h/p?a=1"), "http://h/p?a=1&page=2");
    EXPECT_EQ(TJebFormBody().AppendTo("http://h/p"), "http://h/p");
}

TEST(JebFormBody, NamesEveryMethod) {
    EXPECT_EQ(HttpMethodName(TJebHttpMethod::Post), "POST");
    EXPECT_EQ(HttpMethodName(TJebHttpMethod::Get), "GET");
    EXPECT_EQ(HttpMethodName(TJebHttpMethod::Put), "PUT");
    EXPECT_EQ(HttpMethodName(TJebHttpMethod::Delete), "DELETE");
}

}  // namespace
