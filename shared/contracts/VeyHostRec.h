/*
 * Holds the description of one host and the number tables that decide how an operation is carried
 * out for it. A generic operation number picks an entry of the host's rule vector, and the code
 * found there names the API variant to use, with 0 meaning that the host cannot do it. Endpoint
 * kinds work the same way on the endpoint list. The operation numbers, the name table and the
 * vector size describe the same positions, so they have to change together.
 */
#pragma once

// The host record, its endpoint kinds, the generic operation numbers and the
// API-variant codes. An operation is named by its number everywhere; the
// number indexes the host's rule vector (entry n is Rules[n - 1]).

#include "JebLibTypes.h"

#include <QString>
#include <array>
#include <cstdint>

// Sizes both the rule vector and VeyOperationNames. If it is raised without adding a name, the
// last entries of that table become null pointers, because missing initialisers are zeroed; if a
// name is added without raising it, the table does not compile.
constexpr int VeyOperationCount = 65;
using TVeyRuleVector = std::array<int32_t, VeyOperationCount>;

// A default record supports no operation, since its rules are all 0. It becomes useful once rules
// and endpoints are filled in.
struct TVeyHostRec {
    int32_t TaskId = 0;
    int32_t TaskRef = 0;
    int32_t HostId = 0;
    int32_t HostKind = 0;
    int32_t BlogValue = 0;
    uint8_t ContentKinds = 1;  // 1 posts only, 3 posts and pages
    // The braces matter: without them a std::array of integers would start with indeterminate
    // values, and unset operations would seem to have a variant code.
    TVeyRuleVector Rules{};
    QString HostName;
    TVeyEndPointArray EndPoints;
    QString UserName;
    QString Password;
    QString AuthHeader;
    QString BlogText;
    QString AccessToken;
    QString TokenSecret;
    QString BlogURL;
    TKibProxyRec Proxy;

    // Entry n (1 to 65) of the rule vector; 0 outside that range.
    [[nodiscard]] int32_t Rule(int n) const {
        // Numbers are 1-based and the array is 0-based, so Rule(47) reads Rules[46]. Rule(0) and
        // Rule(66) give 0, which equals VeyApi::Unsupported, so a caller cannot tell a wrong
        // number from an operation the host lacks.
        return n >= 1 && n <= VeyOperationCount ? Rules[n - 1] : 0;
    }
    // A number outside 1 to 65 is dropped silently: SetRule(66, 408) changes nothing and reports
    // nothing. The code itself is stored unchecked.
    void SetRule(int n, int32_t code) {
        if (n >= 1 && n <= VeyOperationCount)
            Rules[n - 1] = code;
    }
    // The endpoint of kind k (1 to 15).
    [[nodiscard]] const TVeyEndPointRec& EndPoint(uint8_t kind) const {
        // Kind 9 reads EndPoints[8]. A kind outside the range, such as 0, falls back to entry 0,
        // the General endpoint, so the caller gets a real entry and not an empty one. The result
        // is a reference into this record and must not outlive it.
        return EndPoints[kind >= 1 && kind <= VeyEndPointCount ? kind - 1 : 0];
    }
};

// Which family reads which endpoint entry.
namespace VeyEndPointKind {
// Stored at index 0, which is also what EndPoint returns for an unknown kind, so this entry must
// exist in the list.
constexpr uint8_t General = 1;
constexpr uint8_t Blogger = 2;
constexpr uint8_t MetaWeblog = 3;
constexpr uint8_t Blogger2 = 4;
constexpr uint8_t B2 = 5;
constexpr uint8_t Xoops = 6;
constexpr uint8_t LiveJournal = 7;
constexpr uint8_t MovableType = 8;
constexpr uint8_t Atom = 9;
constexpr uint8_t Ping = 10;
constexpr uint8_t SiteProvider = 11;
constexpr uint8_t OBlog = 12;
constexpr uint8_t WordPress = 13;
constexpr uint8_t HostedA = 14;
constexpr uint8_t HostedB = 15;
}  // namespace VeyEndPointKind

// The generic operations; the number is the rule-vector entry.
namespace VeyOp {
constexpr int GetBlogLists = 1;
// The number less one is the index in both the rule vector and the name table: GetRecentPosts is
// 2, its rule is Rules[1] and its name VeyOperationNames[1]. Renumbering an operation would make
// existing rule vectors point at the wrong variant.
constexpr int GetRecentPosts = 2;
constexpr int NewPost = 3;
constexpr int EditPost = 4;
constexpr int DeletePost = 5;
constexpr int GetPost = 6;
constexpr int GetBlogListCategories = 7;
constexpr int GetUserInfo = 8;
constexpr int SetUserInfo = 9;
constexpr int GetPostCategories = 10;
constexpr int SetPostCategories = 11;
constexpr int GetTemplate = 12;
constexpr int GetTemplates = 13;
constexpr int SetTemplate = 14;
constexpr int UploadMedia = 15;
constexpr int GetRecentPostTitles = 16;
constexpr int CheckSupportedMethod = 17;
constexpr int CheckSupportedTextFilters = 18;
constexpr int Login = 19;
constexpr int CheckFriends = 20;
constexpr int EditFriendGroups = 21;
constexpr int EditFriends = 22;
constexpr int FriendOf = 23;
constexpr int GetChallenge = 24;
constexpr int GetDayCounts = 25;
constexpr int GetFriends = 26;
constexpr int GetFriendGroups = 27;
constexpr int SynchronizeItems = 28;
constexpr int PublishPost = 29;
constexpr int GetTrackBackPing = 30;
constexpr int ConsoleCommand = 31;
constexpr int SessionExpire = 32;
constexpr int SessionGenerate = 33;
constexpr int WeblogUpdatesPing = 34;
constexpr int GetComments = 35;
constexpr int OBlogGetCategories = 36;
constexpr int NewCategory = 37;
constexpr int GetAuthors = 38;
constexpr int GetAlertCount = 39;
// Number 40 is skipped. The rule vector still has a slot for it and the name table an empty string
// at index 39, which keeps GetTags at index 40 in both.
constexpr int GetTags = 41;
constexpr int GetCommentCount = 42;
constexpr int GetPostStatusList = 43;
constexpr int GetPageStatusList = 44;
constexpr int GetPageTemplates = 45;
constexpr int GetOptions = 46;
// This entry has a second role: VeyIsWordPressHost reads it to recognise a host, so changing its
// code can change how the host is classified.
constexpr int SetOptions = 47;
constexpr int DeleteComment = 48;
constexpr int EditComment = 49;
constexpr int NewComment = 50;
constexpr int GetCommentStatusList = 51;
constexpr int GetPage = 52;
constexpr int GetPages = 53;
constexpr int GetPageList = 54;
constexpr int NewPage = 55;
constexpr int DeletePage = 56;
constexpr int EditPage = 57;
constexpr int DeleteCategory = 58;
constexpr int SuggestCategories = 59;
constexpr int GetComment = 60;
constexpr int PrepareLogin = 61;
constexpr int GetPostComments = 62;
constexpr int GetFirstAlert = 63;
constexpr int PostNewCategory = 64;
// The highest number equals VeyOperationCount. An operation numbered 66 would read as unsupported,
// and SetRule would ignore it, until the count is raised.
constexpr int SignUp = 65;
}  // namespace VeyOp

// The names of the operations as the support information lists them;
// entry 40 has none.
inline constexpr std::array<const char*, VeyOperationCount> VeyOperationNames = {
    "GetBlogLists",
    "GetRecentPosts",
    "NewPost",
    "EditPost",
    "DeletePost",
    "GetPost",
    "GetBlogListCategories",
    "GetUserInfo",
    "SetUserInfo",
    "GetPostCategories",
    "SetPostCategories",
    "GetTemplate",
    "GetTemplates",
    "SetTemplate",
    "UploadMedia",
    "GetRecentPostTitles",
    "CheckSupportedMethod",
    "CheckSupportedTextFilters",
    "Login",
    "CheckFriends",
    "EditFriendGroups",
    "EditFriends",
    "FriendOf",
    "GetChallenge",
    "GetDayCounts",
    "GetFriends",
    "GetFriendGroups",
    "SynchronizeItems",
    "PublishPost",
    "GetTrackBackPing",
    "ConsoleCommand",
    "SessionExpire",
    "SessionGenerate",
    "WeblogUpdatesPing",
    "GetComments",
    "OBlogGetCategories",
    "NewCategory",
    "GetAuthors",
    "GetAlertCount",
    "",
    "GetTags",
    "GetCommentCount",
    "GetPostStatusList",
    "GetPageStatusList",
    "GetPageTemplates",
    "GetOptions",
    "SetOptions",
    "DeleteComment",
    "EditComment",
    "NewComment",
    "GetCommentStatusList",
    "GetPage",
    "GetPages",
    "GetPageList",
    "NewPage",
    "DeletePage",
    "EditPage",
    "DeleteCategory",
    "SuggestCategories",
    "GetComment",
    "PrepareLogin",
    "GetPostComments",
    "GetFirstAlert",
    "PostNewCategory",
    "SignUp"};

// API-variant codes: one conversion of one family each; 0 = unsupported.
namespace VeyApi {
// Has to stay 0, because zeroed rule vectors and out-of-range calls of Rule both rely on that
// value.
constexpr int32_t Unsupported = 0;
// Blogger 1.0
constexpr int32_t BloggerGetUsersBlogs = 1;
// These codes are values of rule entries, not operation numbers, even where the two agree. Entry
// 2, GetRecentPosts, can hold 2 for Blogger, 27 for MetaWeblog or 102 for Atom, while
// BloggerGetUserInfo is 7 and its generic operation is 8.
constexpr int32_t BloggerGetRecentPosts = 2;
constexpr int32_t BloggerNewPost = 3;
constexpr int32_t BloggerEditPost = 4;
constexpr int32_t BloggerDeletePost = 5;
constexpr int32_t BloggerGetPost = 6;
constexpr int32_t BloggerGetUserInfo = 7;
// Set comes before get here, 8 and 9, whereas Blogger 2 has get as 15 and set as 16, so one
// family's codes cannot be derived from the other's by an offset.
constexpr int32_t BloggerSetTemplate = 8;
constexpr int32_t BloggerGetTemplate = 9;
// Blogger 2
constexpr int32_t Blogger2GetBlogs = 10;
constexpr int32_t Blogger2GetPosts = 11;
constexpr int32_t Blogger2NewPost = 12;
constexpr int32_t Blogger2EditPost = 13;
constexpr int32_t Blogger2GetPost = 14;
constexpr int32_t Blogger2GetTemplate = 15;
constexpr int32_t Blogger2SetTemplate = 16;
constexpr int32_t Blogger2GetTemplates = 17;
constexpr int32_t Blogger2GetUserInfo = 18;
constexpr int32_t Blogger2SetUserInfo = 19;
constexpr int32_t Blogger2GetBlogCategories = 20;
constexpr int32_t Blogger2SetBlogCategories = 21;
constexpr int32_t Blogger2Publish = 22;
constexpr int32_t Blogger2DeletePost = 23;
// MetaWeblog
constexpr int32_t MetaWeblogNewPost = 24;
constexpr int32_t MetaWeblogEditPost = 25;
constexpr int32_t MetaWeblogGetPost = 26;
constexpr int32_t MetaWeblogGetRecentPosts = 27;
constexpr int32_t MetaWeblogNewMediaObject = 28;
constexpr int32_t MetaWeblogGetCategories = 29;
// MovableType
constexpr int32_t MTGetRecentPostTitles = 30;
constexpr int32_t MTGetCategoryList = 31;
constexpr int32_t MTGetPostCategories = 32;
constexpr int32_t MTSetPostCategories = 33;
constexpr int32_t MTSupportedMethods = 34;
constexpr int32_t MTSupportedTextFilters = 35;
constexpr int32_t MTGetTrackbackPings = 36;
constexpr int32_t MTPublishPost = 37;
// XOOPS, b2
constexpr int32_t XoopsNewPost = 38;
constexpr int32_t XoopsEditPost = 39;
constexpr int32_t XoopsGetPost = 40;
constexpr int32_t XoopsGetRecentPosts = 41;
constexpr int32_t XoopsGetCategories = 42;
constexpr int32_t XoopsDeletePost = 43;
constexpr int32_t B2GetCategories = 44;
// LiveJournal
constexpr int32_t LJCheckFriends = 46;
constexpr int32_t LJEditEvent = 47;
constexpr int32_t LJEditFriendGroups = 48;
constexpr int32_t LJEditFriends = 49;
constexpr int32_t LJFriendOf = 50;
constexpr int32_t LJGetChallenge = 51;
constexpr int32_t LJGetDayCounts = 52;
constexpr int32_t LJGetRecentEvents = 53;
constexpr int32_t LJGetFriends = 54;
constexpr int32_t LJGetFriendGroups = 55;
constexpr int32_t LJPostEvent = 56;
constexpr int32_t LJSyncItems = 57;
constexpr int32_t LJConsoleCommand = 58;
constexpr int32_t LJSessionExpire = 59;
constexpr int32_t LJSessionGenerate = 60;
constexpr int32_t LJDeleteEvent = 61;
// The LiveJournal codes are not one run: they cover 46 to 61, then 65 and 66. A range test from 46
// to 66 would also take in the OBlog codes 63 and 64.
constexpr int32_t LJLoginBlogList = 65;
constexpr int32_t LJGetEvent = 66;
// OBlog variants of MetaWeblog
constexpr int32_t OBlogNewPost = 63;
constexpr int32_t OBlogGetCategories = 64;
// WordPress, first range
constexpr int32_t WPGetAuthors = 67;
// WordPress codes lie in two ranges, 67 to 69 and 401 upwards, so a test for the family has to
// cover both.
constexpr int32_t WPGetCategories = 68;
constexpr int32_t WPNewCategory = 69;
// Per-site providers
constexpr int32_t CBAGetUsersBlogs = 70;
constexpr int32_t CBANewPost = 71;
constexpr int32_t CBAEditPost = 72;
constexpr int32_t CBAGetRecentPosts = 73;
constexpr int32_t CBAGetPost = 74;
constexpr int32_t CBAGetCategories = 75;
constexpr int32_t CBANewMediaObject = 76;
constexpr int32_t CBADeletePost = 77;
constexpr int32_t CBAGetTemplate = 78;
constexpr int32_t CBANewCategory = 79;
// Atom, AtomPub, RSS
constexpr int32_t AtomGetUsersBlogs = 101;
constexpr int32_t AtomGetRecentPosts = 102;
constexpr int32_t AtomNewPost = 103;
constexpr int32_t AtomEditPost = 104;
constexpr int32_t AtomDeletePost = 105;
constexpr int32_t AtomGetPost = 106;
constexpr int32_t AtomGetComments = 107;
// Sits between the Atom codes although it belongs to another format, so a plain range test from
// 101 to 114 is not a test for Atom.
constexpr int32_t RSSGetComments = 108;
constexpr int32_t AtomPubGetUsersBlogs = 109;
constexpr int32_t AtomPubUploadMedia = 110;
constexpr int32_t AtomGetPostComments = 111;
constexpr int32_t AtomNewComment = 112;
constexpr int32_t AtomDeleteComment = 113;
constexpr int32_t AtomGetComment = 114;
// Hosted web-diary service
constexpr int32_t LumivoGetUserInfo = 201;
constexpr int32_t LumivoGetCategories = 202;
constexpr int32_t SorvellGetUserInfo = 301;
constexpr int32_t SorvellGetAlertCount = 302;
constexpr int32_t SorvellGetPost = 303;
constexpr int32_t SorvellSignUp = 306;
// WordPress, second range
constexpr int32_t WPGetUsersBlogs = 401;
// The numbering has gaps, here 402 and 404 to 407; a rule holding such a number matches no
// constant of this list.
constexpr int32_t WPGetCommentCount = 403;
constexpr int32_t WPSetOptions = 408;  // in entry 47: marks a WordPress host
constexpr int32_t WPDeleteComment = 409;
constexpr int32_t WPEditComment = 410;
constexpr int32_t WPNewComment = 411;
constexpr int32_t WPGetPage = 413;
constexpr int32_t WPGetPages = 414;
constexpr int32_t WPNewPage = 416;
constexpr int32_t WPDeletePage = 417;
constexpr int32_t WPEditPage = 418;
constexpr int32_t WPNewMediaObject = 424;
constexpr int32_t WPGetComment = 425;
constexpr int32_t WPGetComments = 426;
constexpr int32_t WPGetPostComments = 427;
// Douban
constexpr int32_t DBGetUsersBlogs = 501;
constexpr int32_t DBGetPost = 502;
constexpr int32_t DBGetRecentPosts = 503;
constexpr int32_t DBNewPost = 504;
constexpr int32_t DBEditPost = 505;
constexpr int32_t DBDeletePost = 506;
constexpr int32_t DBPrepareLogin = 507;
constexpr int32_t DBLogin = 508;
// Facebook
constexpr int32_t FBGetUsersBlogs = 601;
constexpr int32_t FBGetPost = 602;
constexpr int32_t FBGetRecentPosts = 603;
constexpr int32_t FBNewPost = 604;
constexpr int32_t FBEditPost = 605;
constexpr int32_t FBDeletePost = 606;
constexpr int32_t FBUploadMedia = 607;
constexpr int32_t FBPrepareLogin = 608;
constexpr int32_t FBLogin = 609;
// MovableType family of the converter
constexpr int32_t MTGetUsersBlogs = 1001;
// A second set of MT names, separate from codes 30 to 37. MTGetCategories is 1008 and
// MTGetCategoryList is 31, so take care to pick the constant from the intended family.
constexpr int32_t MTGetRecentPosts = 1002;
constexpr int32_t MTNewPost = 1003;
constexpr int32_t MTEditPost = 1004;
constexpr int32_t MTDeletePost = 1005;
constexpr int32_t MTGetPost = 1006;
constexpr int32_t MTNewMediaObject = 1007;
constexpr int32_t MTGetCategories = 1008;
}  // namespace VeyApi

// Hosts that run WordPress, by id, kind or the rule that only WordPress has.
[[nodiscard]] inline bool VeyIsWordPressHost(const TVeyHostRec& host) {
    // One match is enough. A host with another id and kind still counts when its entry 47 holds
    // 408, and a host of kind 2001 counts even with an empty rule vector. Clearing entry 47
    // therefore changes the answer just for hosts recognised by the rule alone.
    return host.HostId == 13 || host.HostId == 88 || host.HostKind == 2001 ||
           host.Rule(VeyOp::SetOptions) == VeyApi::WPSetOptions;
}

// The status of an operation that the host's rules do not support.
constexpr uint8_t VeyErrorCodeUnsupported = 128;
