#pragma once

#include "JebInterfacedThread.h"
#include "LannixCustomHostIntf.h"
#include "VeyBlogApiMapperIntf.h"
#include "VeyErrorAnalysis.h"
#include "VeyRuleManagerIntf.h"
#include "VeyTypeUIRule.h"

#include <QList>

#include <atomic>
#include <functional>
#include <mutex>

#include <memory>

// Settings of the endpoint tests.
struct TVeyApiTesterSettings {
    // Probes that change the account beyond the test draft (user profile,
    // template, friends, sessions, console): off, they report 128.
    bool AccountWritingProbes = false;
    // The AtomPub login header built from the password goes out over plain
    // HTTP only with this on; over HTTPS always.
    bool BasicOverPlainHTTP = false;
    // What the user-profile probe writes when it runs.
    QString TestUserName = QStringLiteral("tesmar.connectivity");
    QString TestFirstName = QStringLiteral("Tesmar");
    QString TestLastName = QStringLiteral("Connectivity");
    QString TestEmail = QStringLiteral("connectivity@tesmar.invalid");
    // A blog whose address holds this host is on the OBlog service.
    QString OBlogServiceHost = QStringLiteral("oblog.invalid");
};
[[nodiscard]] TVeyApiTesterSettings ApiTesterSettings();
void SetApiTesterSettings(const TVeyApiTesterSettings& settings);

// Engine kinds of a host under test.
inline constexpr uint8_t VeyEngineNone = 0;
inline constexpr uint8_t VeyEngineWordPress = 1;
inline constexpr uint8_t VeyEngineOBlog = 2;

// The probing routines of one endpoint test: each tries its operation
// through the API variants that the priority rules allow, until one works.
// Used by one thread; CancelMapper may come from another.
class TVeyApiTesterFunction {
public:
    using TMapperFactory = std::function<IPtr<IVeyBlogApiMapper>()>;

    // Without a factory the mappers are the library's own.
    explicit TVeyApiTesterFunction(TMapperFactory factory = {});
    ~TVeyApiTesterFunction();
    TVeyApiTesterFunction(const TVeyApiTesterFunction&) = delete;
    TVeyApiTesterFunction& operator=(const TVeyApiTesterFunction&) = delete;

    void SetHost(const TVeyHostRec& host);
    [[nodiscard]] const TVeyHostRec& Host() const { return host_; }
    void SetEngineKind(uint8_t kind) { engineKind_ = kind; }
    [[nodiscard]] uint8_t GetEngineKind() const { return engineKind_; }
    void SetStartValue(uint8_t value) { startValue_ = value; }
    void SetHomePage(const QString& url) { homePage_ = url; }
    [[nodiscard]] bool IsMapperIdle();
    bool CancelMapper();
    // A cancel stays with its mapper; this takes a fresh one for the same
    // host, so that a cancelled test can still delete its draft.
    void RenewMapper();
    [[nodiscard]] TVeyApiTestResultRec GetLastResult() const { return last_; }
    [[nodiscard]] uint8_t GetDeleted() const { return deleted_; }
    // The blog's home page, then the test draft's permalink.
    [[nodiscard]] QString GetURL() const { return url_; }
    [[nodiscard]] QString GetPostId() const { return postId_; }

    void GetBlogLists();
    void GetRecentPosts();
    void NewPost();
    void EditPost();
    void DeletePost();
    void GetPost();
    void GetBlogListCategories();
    void GetUserInfo();
    void SetUserInfo();
    void GetPostCategories();
    void SetPostCategories();
    void GetTemplate();
    void GetTemplates();
    void SetTemplate();
    void UploadMedia();
    void GetRecentPostTitles();
    void SupportedTextFilters();
    void CheckFriends();
    void EditFriendGroups();
    void EditFriends();
    void FriendOf();
    void GetChallenge();
    void GetDayCounts();
    void GetFriends();
    void GetFriendGroups();
    void SynchronizeItems();
    void PublishPost();
    void GetTrackbackPings();
    void ConsoleCommand();
    void SessionExpire();
    void SessionGenerate();
    void OBlogGetCategories();
    void Empty() {}
    // The method list as a probe step (no rules taken).
    void SupportedMethods();
    void WordPressFeed();

    void AtomGetBlogLists();
    void AtomNewPost();
    void AtomEditPost();
    void AtomGetPost();
    void AtomGetRecentPosts();
    void AtomDeletePost();
    void AtomUploadMedia();

    // The server's method list as rules (with force); false when it lists
    // no blogger.getUsersBlogs or force is off.
    bool CheckSupportedMethods(bool force, TJovBlogRuleArray& rules);
    // The AtomPub account can upload media.
    bool CheckAtomPubAccount();

    // The index of a method name in the method table, 0 when not there.
    [[nodiscard]] static int MethodCode(const QString& name);

private:
    template <class Result, class Call>
    bool Probe(int operation, Result& result, Call call);
    template <class Result, class Call>
    bool ProbeFixed(int operation, int variant, Result& result, Call call);
    // The probe of an operation that writes to the account: runs only when
    // the settings allow it, else reports unsupported.
    bool AccountWriteAllowed(int operation);
    void RequireBlogId();
    void RequirePostId();
    void RequireAtomBlogId();
    void RequireAtomPostId();
    [[nodiscard]] int FirstCandidate(int operation) const;
    TVeyUINewPostInfoRec TestDraft() const;
    [[nodiscard]] bool Stopped();

    IPtr<TVeyBlogRule> rule_;
    QList<TVeyIntegerArray> candidates_;
    TMapperFactory factory_;
    IPtr<IVeyBlogApiMapper> mapper_;
    std::atomic<bool> cancelled_{false};
    std::mutex mapperLock_;  // the mapper's replacement against a cancel
    TVeyErrorAnalysis analysis_;
    QString blogId_;
    QString postId_;
    QString userId_;
    QString url_;
    QString templateHTML_;
    QString mediaAddress_;
    TVeyHostRec host_;
    uint8_t engineKind_ = VeyEngineNone;
    TVeyApiTestResultRec last_;
    uint8_t startValue_ = 0;
    uint8_t deleted_ = 1;
    uint8_t atomUploaded_ = 0;
    QString homePage_;
    TVeyMTSetPostCategoriesItemArray category_;
};

// Checks an AtomPub account on a thread of its own and reports whether it
// can upload media; frees itself when done.
class TVeyApiTesterFunctionThread : public TJebInterfacedThread {
public:
    using TDoneEvent = std::function<void(uint8_t& result)>;

    TVeyApiTesterFunctionThread();
    ~TVeyApiTesterFunctionThread() override;

    void SetOnDone(TDoneEvent handler) { onDone_ = std::move(handler); }
    void Start(const TVeyHostRec& host);
    [[nodiscard]] TVeyApiTesterFunction& Function() { return *function_; }

protected:
    void Execute() override;

private:
    std::unique_ptr<TVeyApiTesterFunction> function_;
    TDoneEvent onDone_;
};
