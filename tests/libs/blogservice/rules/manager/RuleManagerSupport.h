/*
 * Serves scripted XML-RPC replies over loopback HTTP and collects what the rule manager reports,
 * so that tests can wait for events and then check them. The reply builders write complete method
 * responses as text, and ServeBloggerEndpoint picks among them by the method name found in the
 * request. TManagerEvents hooks itself to the manager's callbacks and keeps their records under
 * one lock, which tests take through Read. The fixture must log in to a copied store before it
 * asks for the manager, and lets go of the manager before the store.
 */
#pragma once

// The rule manager on a fresh store, with the libraries it binds by name
// loaded from beside the test program, and loopback XML-RPC peers.

#include "KibLibraryLoader.h"
#include "LannixRoot.h"
#include "LannixTestStore.h"
#include "TestHttpServer.h"
#include "TestWait.h"
#include "VeyBlogRuleManager.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <mutex>
#include <regex>
#include <set>

// Takes the text up to the next "<", which is enough for method names. A body without the element
// gives an empty string, which then matches no served method.
inline std::string MethodOf(const TTestRequest& request) {
    std::smatch m;
    static const std::regex name("<methodName>([^<]*)</methodName>");
    return std::regex_search(request.body, m, name) ? m[1].str() : std::string();
}

// The value goes in as markup and is not escaped, so callers pass the type element too, as in
// "<string>77</string>".
inline TTestReply XmlRpcValue(const std::string& value) {
    return TTestReply::Of(200,
                          "<?xml version=\"1.0\"?><methodResponse><params><param><value>" + value +
                              "</value></param></params></methodResponse>",
                          "text/xml");
}

// A fault still travels with HTTP status 200, because XML-RPC reports failures in the body. A
// different status would test the transport instead.
inline TTestReply XmlRpcFault(int code, const std::string& text) {
    return TTestReply::Of(
        200,
        "<?xml version=\"1.0\"?><methodResponse><fault><value><struct><member><name>faultCode"
        "</name><value><int>" +
            std::to_string(code) +
            "</int></value></member><member><name>faultString</name><value><string>" + text +
            "</string></value></member></struct></value></fault></methodResponse>",
        "text/xml");
}

inline std::string XmlRpcBlogList(const std::string& url) {
    return "<array><data><value><struct><member><name>blogid</name><value><string>1</string>"
           "</value></member><member><name>blogName</name><value><string>Test</string></value>"
           "</member><member><name>url</name><value><string>" +
           url + "</string></value></member></struct></value></data></array>";
}

// A Blogger/MetaWeblog endpoint: the methods it lists answer, anything else
// is a fault. refuseDelete makes blogger.deletePost a fault.
inline void ServeBloggerEndpoint(TTestHttpServer& server, const std::string& path,
                                 bool refuseDelete = false) {
    // The address is copied into the handler, which runs long after this function has returned.
    const std::string home = server.Url("/");
    server.On("POST", path, [home, refuseDelete](const TTestRequest& r) {
        const std::string method = MethodOf(r);
        if (method == "mt.supportedMethods")
            return XmlRpcValue(
                "<array><data><value><string>blogger.getUsersBlogs</string></value>"
                "<value><string>metaWeblog.newPost</string></value>"
                "<value><string>blogger.deletePost</string></value></data></array>");
        if (method == "blogger.getUsersBlogs")
            return XmlRpcValue(XmlRpcBlogList(home));
        if (method == "metaWeblog.newPost")
            return XmlRpcValue("<string>77</string>");
        if (method == "blogger.deletePost" && !refuseDelete)
            return XmlRpcValue("<boolean>1</boolean>");
        // A refused delete also ends here, although the method list above still names it: the
        // endpoint claims the method and then fails it.
        return XmlRpcFault(-32601, "server error. requested method " + method + " does not exist.");
    });
}

// What the manager reported, from whichever thread.
struct TManagerEvents {
    std::mutex Lock;
    std::vector<TVeyRSDCompleteRec> RSDComplete;
    std::vector<TVeyEndPointVerifiedRec> Verified;
    std::vector<TVeyApiTestDoneRec> ItemDone;
    std::vector<TVeyApiTestResultRec> Results;
    std::vector<TVeyVerifyPingCompleteRec> Pings;
    std::vector<TVeyTaskErrorRec> TaskErrors;
    std::vector<TVeyRuleTaskStartRec> Starts;
    std::vector<TVeyAPILinkValidationRec> Validations;
    std::vector<TVeyApiTestDeleteFailedRec> DeleteFailed;
    int RSDUnreachable = 0;
    int ApiUnreachable = 0;
    int LoginFailed = 0;

    // Runs f with the lock held and returns its result by value, so callers keep a copy after the
    // lock is gone. The mutex is not recursive: f must not call Read again.
    template <class F>
    auto Read(F f) {
        const std::lock_guard guard(Lock);
        return f();
    }
    // The handler keeps references to this object and to the list, so both must outlive the
    // manager's use of them.
    template <class T>
    auto Adder(std::vector<T>& list) {
        return [this, &list](T& record) {
            const std::lock_guard guard(Lock);
            list.push_back(record);
        };
    }
    auto Counter(int& count) {
        return [this, &count](int32_t, int32_t) {
            const std::lock_guard guard(Lock);
            ++count;
        };
    }
    void Attach(IVeyRuleManager& m) {
        m.SetOnRSDComplete(Adder(RSDComplete));
        m.SetOnEndPointVerified(Adder(Verified));
        m.SetOnApiTestItemDone(Adder(ItemDone));
        m.SetOnApiTestResult(Adder(Results));
        m.SetOnVerifyPingComplete(Adder(Pings));
        m.SetOnTaskError(Adder(TaskErrors));
        m.SetOnTaskStart(Adder(Starts));
        m.SetOnApiLinkValidation(Adder(Validations));
        m.SetOnApiTestDeleteFailed(Adder(DeleteFailed));
        m.SetOnRSDServerUnreachable(Counter(RSDUnreachable));
        m.SetOnApiTestServerUnreachable(Counter(ApiUnreachable));
        m.SetOnApiTestLoginFailed(Counter(LoginFailed));
    }
};

class RuleManagerOnStore : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        for (const char* name :
             {"Brackel.dll", "Gistrel.dll", "Dunmere.dll", "Harrowin.dll", "Holvane.dll"})
            (void)LoadServiceLibrary(QString::fromLatin1(name));
    }

    void SetUp() override {
        path_ = TLannixTestStore::CopyTo(dir_.path(), QStringLiteral("Journal.JOV"));
        root_ = MakeInterfaced<TLannix>();
        TJovDBAuthenticateToken token;
        ASSERT_EQ(root_->Login(path_, QString::fromLatin1(TLannixTestStore::kPassword),
                               kLannixLoginKindOrdinary, token),
                  kLannixLoginOk);
        // The store must be in place before the singleton is asked for, as the manager works on
        // it.
        TVeyBlogRuleManager::SetLannixForTesting(IPtr<ILannix>(root_.get()));
        manager_ = IPtr<TVeyBlogRuleManager>(TVeyBlogRuleManager::SingletonInstance());
        ASSERT_TRUE(manager_);
        events_.Attach(*manager_);
    }

    void TearDown() override {
        // The manager goes first, while the store and the event lists its handlers write to still
        // exist.
        manager_ = nullptr;
        TVeyBlogRuleManager::SetLannixForTesting(nullptr);
        root_ = nullptr;
    }

    [[nodiscard]] int StoredHosts() {
        ILannixCustomHost* raw = nullptr;
        root_->GetCustomHost(&raw);
        const auto hosts = IPtr<ILannixCustomHost>::Attach(raw);
        int count = 0;
        // Stored custom hosts have negative ids, so the scan counts down from -1 to -20 and finds
        // at most 20. An id that is not stored leaves the fresh record's CustomHostId at 0.
        for (int32_t id = -1; id >= -20; --id) {
            TJovCustomHostAPILinkRec host;
            TJovExecResultRec result;
            hosts->GetCustomHostLink(id, host, result);
            count += host.CustomHostId != 0 ? 1 : 0;
        }
        return count;
    }

    // Declared first and so destroyed last, after the objects that use the files in it.
    QTemporaryDir dir_;
    QString path_;
    IPtr<TLannix> root_;
    IPtr<TVeyBlogRuleManager> manager_;
    TManagerEvents events_;
};
