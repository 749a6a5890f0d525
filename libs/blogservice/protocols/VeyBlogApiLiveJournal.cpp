// The LiveJournal dialect: one struct parameter per call, led by the login.

#include "VeyBlogApi.h"
#include "VeyBlogApiRead.h"

#include <QCryptographicHash>

#include <array>

using namespace VeyRpc;

namespace {

QString Md5Hex(const QByteArray& bytes) {
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex());
}

void AddText(IJebRpcStruct* st, const char* key, const QString& text) {
    st->AddEscapedString(S(key), text);
}
void AddTextIfSet(IJebRpcStruct* st, const char* key, const QString& text) {
    if (!text.isEmpty())
        AddText(st, key, text);
}
void AddIntIf(IJebRpcStruct* st, const char* key, int32_t value, bool condition) {
    if (condition)
        st->AddInteger(S(key), value);
}

IPtr<IJebRpcArray> Texts(const TVeyStringArray& texts) {
    auto array = NewRpcArray();
    for (const QString& t : texts)
        array->AddString(t);
    return array;
}

QString Str(IJebRpcStruct* st, const char* key) {
    return Member(st, key)->AsUnescapedString();
}
int32_t IntOf(IJebRpcStruct* st, const char* key) {
    return Member(st, key)->AsInteger();
}

TVeyStringArray TextList(IJebRpcStruct* st, const char* key) {
    TVeyStringArray texts;
    if (!Has(st, key))
        return texts;
    const auto list = Member(st, key)->AsArray();
    for (int i = 0; i < list->Count(); ++i)
        texts.append(list->GetItem(i)->AsUnescapedString());
    return texts;
}

// Friend groups; the login also takes a boolean "public".
TVeyLJXMLRPCFriendGroupsArray FriendGroups(IJebRpcResult* value, bool booleanPublic) {
    TVeyLJXMLRPCFriendGroupsArray groups;
    ReadStructs(value, groups, [&](IJebRpcStruct* st, auto& g) {
        g.Id = IntOf(st, "id");
        g.Name = Str(st, "name");
        g.SortOrder = IntOf(st, "sortorder");
        const auto pub = Member(st, "public");
        g.Public = booleanPublic && pub->IsBoolean() ? pub->AsBoolean() : pub->AsInteger() != 0;
    });
    return groups;
}

TVeyLJXMLRPCFriendOfsArray Friends(IJebRpcResult* value, bool allRequired) {
    TVeyLJXMLRPCFriendOfsArray friends;
    ReadStructs(value, friends, [&](IJebRpcStruct* st, auto& f) {
        f.UserName = Str(st, "username");
        f.FullName = Str(st, "fullname");
        if (allRequired) {
            f.AccountType = Str(st, "journaltype");
        } else if (Has(st, "type")) {
            f.AccountType = Str(st, "type");
        }
        f.FgColor = Str(st, "fgcolor");
        f.BgColor = Str(st, "bgcolor");
        if (allRequired || Has(st, "groupmasks"))
            f.GroupMasks = Str(st, "groupmasks");
    });
    return friends;
}

// The dialect's words, indexed by our codes.
constexpr std::array<const char*, 3> kLineEndings = {"pc", "unix", "mac"};
constexpr std::array<const char*, 4> kSelectTypes = {"day", "lastn", "one", "syncitems"};
constexpr std::array<const char*, 3> kSecurities = {"public", "private", "usemask"};

template <std::size_t N>
QString WordOf(const std::array<const char*, N>& words, int32_t code) {
    if (code < 0 || static_cast<std::size_t>(code) >= N)
        return {};
    return S(words[static_cast<std::size_t>(code)]);
}

// An unknown word reads as the first (public).
uint8_t SecurityCode(const QString& text) {
    for (std::size_t i = 1; i < kSecurities.size(); ++i)
        if (text == QLatin1String(kSecurities[i]))
            return static_cast<uint8_t>(i);
    return 0;
}

}  // namespace

QString TVeyBlogApi::LJLineEndingsText(uint8_t code) {
    return WordOf(kLineEndings, code);
}

QString TVeyBlogApi::LJSelectTypeText(uint8_t code) {
    return WordOf(kSelectTypes, code);
}

QString TVeyBlogApi::LJSecurityText(int32_t code) {
    return WordOf(kSecurities, code);
}

QString TVeyBlogApi::LJChallengeResponse(const QString& challenge, const QString& password) {
    return Md5Hex((challenge + Md5Hex(password.toUtf8())).toUtf8());
}

IPtr<IJebRpcStruct> TVeyBlogApi::LJAuthStruct(const QString& user, const QString& password,
                                              int32_t version, int loginMethod) {
    auto st = NewRpcStruct();
    AddText(st.get(), "username", user);
    if (loginMethod == 1) {
        // The session cookie carries the login.
        st->AddInteger(S("ver"), version);
        AddText(st.get(), "auth_method", S("cookie"));
        return st;
    }
    if (ljClearPassword_ && ssl_) {
        AddText(st.get(), "password", password);
        st->AddInteger(S("ver"), version);
        if (loginMethod == 0)
            AddText(st.get(), "auth_method", S("clear"));
        return st;
    }
    // The password never travels: a fresh challenge for every call.
    auto call = NewRpcFunction(S("LJ.XMLRPC.getchallenge"));
    IPtr<IJebRpcResult> answer;
    if (!Call(call.get(), answer))
        return nullptr;
    const QString challenge = Str(answer->AsStruct().get(), "challenge");
    AddText(st.get(), "auth_method", S("challenge"));
    AddText(st.get(), "auth_challenge", challenge);
    AddText(st.get(), "auth_response", LJChallengeResponse(challenge, password));
    st->AddInteger(S("ver"), version);
    return st;
}

bool TVeyBlogApi::LJCall(const char* method, IJebRpcStruct* st, IPtr<IJebRpcResult>& answer) {
    auto call = NewRpcFunction(S(method));
    call->AddStruct(st);
    return Call(call.get(), answer);
}

void TVeyBlogApi::LJLogin(TVeyLJXMLRPCLoginRec request, TVeyLJXMLRPCLoginResultRec& result) {
    Operation([&] {
        auto st = LJAuthStruct(request.UserName, request.Password, request.Version,
                               request.AuthMethod == 1   ? 1
                               : request.AuthMethod == 0 ? 0
                                                         : 2);
        if (!st)
            return;
        AddText(st.get(), "clientversion", request.ClientVersion);
        IPtr<IJebRpcResult> answer;
        if (!LJCall("LJ.XMLRPC.login", st.get(), answer))
            return;
        const auto a = answer->AsStruct();
        result.FullName = TextIfPresent(a.get(), "fullname", result.FullName);
        result.Message = TextIfPresent(a.get(), "message", result.Message);
        result.FriendGroups = FriendGroups(Member(a.get(), "friendgroups").get(), true);
        result.UseJournals = TextList(a.get(), "usejournals");
        result.Moods.clear();
        if (Has(a.get(), "moods")) {
            ReadStructs(Member(a.get(), "moods"), result.Moods, [&](IJebRpcStruct* m, auto& item) {
                item = {IntOf(m, "id"), Str(m, "name"), IntOf(m, "parent")};
            });
        }
        result.PictureKeywords = TextList(a.get(), "pickws");
        result.PictureURLs = TextList(a.get(), "pickwurls");
        result.DefaultPictureURL =
            TextIfPresent(a.get(), "defaultpicurl", result.DefaultPictureURL);
        result.FastServer = TextIfPresent(a.get(), "fastserver", result.FastServer);
        if (Has(a.get(), "userid"))
            result.UserId = QString::number(IntOf(a.get(), "userid"));
    });
}

void TVeyBlogApi::LJCheckfriends(TVeyLJXMLRPCCheckFriendsRec request,
                                 TVeyLJXMLRPCCheckFriendsResultRec& result) {
    Operation([&] {
        auto st = LJAuthStruct(request.UserName, request.Password, request.Version);
        if (!st)
            return;
        AddText(st.get(), "lastupdate", request.LastUpdate);
        AddIntIf(st.get(), "mask", request.Mask, request.Mask >= 0 && request.Mask <= 32);
        IPtr<IJebRpcResult> answer;
        if (!LJCall("LJ.XMLRPC.checkfriends", st.get(), answer))
            return;
        const auto a = answer->AsStruct();
        result.New = IntOf(a.get(), "new");
        const auto interval = Member(a.get(), "interval");
        result.Interval = interval->IsInteger() ? QString::number(interval->AsInteger())
                                                : interval->AsUnescapedString();
        if (Has(a.get(), "count"))
            result.Count = IntOf(a.get(), "count");
        if (Has(a.get(), "total"))
            result.Total = IntOf(a.get(), "total");
    });
}

void TVeyBlogApi::LJEditevent(TVeyLJXMLRPCEditEventRec request,
                              TVeyLJXMLRPCEditEventResultRec& result) {
    Operation([&] {
        auto st = LJAuthStruct(request.UserName, request.Password, request.Version);
        if (!st)
            return;
        st->AddInteger(S("itemid"), request.ItemId);
        AddText(st.get(), "lineendings", LJLineEndingsText(request.LineEndings));
        AddText(st.get(), "subject", request.Subject);
        AddText(st.get(), "event", request.Event);
        st->AddInteger(S("allowmask"), request.AllowMask);
        st->AddInteger(S("year"), request.Year);
        st->AddInteger(S("mon"), request.Month);
        st->AddInteger(S("day"), request.Day);
        st->AddInteger(S("hour"), request.Hour);
        st->AddInteger(S("min"), request.Minute);
        IPtr<IJebRpcResult> answer;
        if (!LJCall("LJ.XMLRPC.editevent", st.get(), answer))
            return;
        const auto a = answer->AsStruct();
        result.Anum = 0;
        result.ItemId = IntOf(a.get(), "itemid");
        result.Anum = IntOf(a.get(), "anum");
        result.URL = TextIfPresent(a.get(), "url", result.URL);
    });
}

void TVeyBlogApi::LJEditfriendgroups(TVeyLJXMLRPCEditFriendGroupsRec request, bool& result) {
    result = false;
    Operation([&] {
        auto st = LJAuthStruct(request.UserName, request.Password, request.Version);
        if (!st)
            return;
        st->AddInteger(S("groupmasks"), request.GroupMasks);
        auto set = NewRpcStruct();
        for (qsizetype i = 0; i < request.GroupsToSet.size(); ++i) {
            const auto& g = request.GroupsToSet[i];
            auto group = NewRpcStruct();
            AddText(group.get(), "name", g.Name);
            group->AddInteger(S("sort"), g.Sort);
            group->AddInteger(S("public"), g.Public);
            set->AddStruct(QString::number(i + 1), group.get());
        }
        st->AddStruct(S("set"), set.get());
        st->AddArray(S("delete"), Texts(request.GroupsToDelete).get());
        IPtr<IJebRpcResult> answer;
        result = LJCall("LJ.XMLRPC.editfriendgroups", st.get(), answer);
    });
}

void TVeyBlogApi::LJEditfriends(TVeyLJXMLRPCEditFriendsRec request,
                                TVeyLJXMLRPCEditFriendsResultRec& result) {
    Operation([&] {
        auto st = LJAuthStruct(request.UserName, request.Password, request.Version);
        if (!st)
            return;
        if (!request.FriendsToDelete.isEmpty())
            st->AddArray(S("delete"), Texts(request.FriendsToDelete).get());
        if (!request.FriendsToAdd.isEmpty()) {
            auto add = NewRpcArray();
            for (const auto& f : request.FriendsToAdd) {
                auto item = NewRpcStruct();
                AddText(item.get(), "username", f.UserName);
                AddTextIfSet(item.get(), "fgcolor", f.FgColor);
                AddTextIfSet(item.get(), "bgcolor", f.BgColor);
                AddTextIfSet(item.get(), "groupmasks", f.GroupMasks);
                add->AddStruct(item.get());
            }
            st->AddArray(S("add"), add.get());
        }
        IPtr<IJebRpcResult> answer;
        if (!LJCall("LJ.XMLRPC.editfriends", st.get(), answer))
            return;
        const auto a = answer->AsStruct();
        if (!Has(a.get(), "added"))
            return;
        ReadStructs(Member(a.get(), "added"), result.Added, [&](IJebRpcStruct* f, auto& item) {
            item = {Str(f, "username"), Str(f, "fullname")};
        });
    });
}

void TVeyBlogApi::LJFriendof(TVeyLJXMLRPCFriendOfRec request,
                             TVeyLJXMLRPCFriendOfResultRec& result) {
    Operation([&] {
        auto st = LJAuthStruct(request.UserName, request.Password, request.Version);
        if (!st)
            return;
        AddIntIf(st.get(), "friendoflimit", request.FriendOfLimit, request.FriendOfLimit != 0);
        IPtr<IJebRpcResult> answer;
        if (LJCall("LJ.XMLRPC.friendof", st.get(), answer))
            result.FriendOfs = Friends(Member(answer->AsStruct().get(), "friendofs").get(), true);
    });
}

void TVeyBlogApi::LJGetchallenge(TVeyLJXMLRPCGetChallengeResultRec& result) {
    Operation([&] {
        auto call = NewRpcFunction(S("LJ.XMLRPC.getchallenge"));
        IPtr<IJebRpcResult> answer;
        if (!Call(call.get(), answer))
            return;
        const auto a = answer->AsStruct();
        result.AuthScheme = Str(a.get(), "auth_scheme");
        result.Challenge = Str(a.get(), "challenge");
        result.ExpireTime = IntOf(a.get(), "expire_time");
        result.ServerTime = IntOf(a.get(), "server_time");
    });
}

void TVeyBlogApi::LJGetdaycounts(TVeyLJXMLRPCGetDayCountsRec request,
                                 TVeyLJXMLRPCGetDayCountsResultRec& result) {
    Operation([&] {
        auto st = LJAuthStruct(request.UserName, request.Password, request.Version);
        if (!st)
            return;
        AddTextIfSet(st.get(), "usejournal", request.UseJournal);
        IPtr<IJebRpcResult> answer;
        if (!LJCall("LJ.XMLRPC.getdaycounts", st.get(), answer))
            return;
        ReadStructs(Member(answer->AsStruct().get(), "daycounts"), result.DayCounts,
                    [&](IJebRpcStruct* d, auto& item) {
                        item = {Str(d, "date"), IntOf(d, "count")};
                    });
    });
}

void TVeyBlogApi::LJGetevents(TVeyLJXMLRPCGetEventsRec request,
                              TVeyLJXMLRPCGetEventsResultRec& result) {
    Operation([&] {
        auto st = LJAuthStruct(request.UserName, request.Password, request.Version);
        if (!st)
            return;
        AddIntIf(st.get(), "truncate", request.Truncate, request.Truncate > 0);
        if (request.PreferSubject)
            st->AddBoolean(S("prefersubject"), true);
        if (request.NoProps)
            st->AddBoolean(S("noprops"), true);
        AddText(st.get(), "selecttype", LJSelectTypeText(request.SelectType));
        AddTextIfSet(st.get(), "lastsync", request.LastSync);
        AddIntIf(st.get(), "year", request.Year, request.Year > 0);
        AddIntIf(st.get(), "month", request.Month, request.Month > 0);
        AddIntIf(st.get(), "day", request.Day, request.Day > 0);
        AddIntIf(st.get(), "howmany", request.HowMany, request.HowMany > 0);
        AddTextIfSet(st.get(), "beforedate", request.BeforeDate);
        AddIntIf(st.get(), "itemid", request.ItemId, request.ItemId != 0);
        AddText(st.get(), "lineendings", LJLineEndingsText(request.LineEndings));
        AddTextIfSet(st.get(), "usejournal", request.UseJournal);
        IPtr<IJebRpcResult> answer;
        if (!LJCall("LJ.XMLRPC.getevents", st.get(), answer))
            return;
        ReadStructs(Member(answer->AsStruct().get(), "events"), result.Events,
                    [&](IJebRpcStruct* e, auto& ev) {
                        ev.ItemId = IntOf(e, "itemid");
                        ev.EventTime = Str(e, "eventtime");
                        ev.URL = TextIfPresent(e, "url", ev.URL);
                        if (Has(e, "security"))
                            ev.Security = SecurityCode(Str(e, "security"));
                        if (Has(e, "allowmask"))
                            ev.AllowMask = IntOf(e, "allowmask");
                        ev.Subject = TextIfPresent(e, "subject", ev.Subject);
                        ev.Props.clear();
                        if (Has(e, "props")) {
                            const auto props = Member(e, "props")->AsStruct();
                            for (int p = 0; p < props->Count(); ++p)
                                ev.Props.append(props->GetItemAt(p)->AsUnescapedString());
                        }
                        ev.Event = Str(e, "event");
                        ev.Poster = TextIfPresent(e, "poster", ev.Poster);
                    });
    });
}

void TVeyBlogApi::LJGetfriends(TVeyLJXMLRPCGetFriendsRec request,
                               TVeyLJXMLRPCGetFriendsResultRec& result) {
    Operation([&] {
        auto st = LJAuthStruct(request.UserName, request.Password, request.Version);
        if (!st)
            return;
        if (request.IncludeFriendOf)
            st->AddBoolean(S("includefriendof"), true);
        if (request.IncludeGroups)
            st->AddBoolean(S("includegroups"), true);
        AddIntIf(st.get(), "friendlimit", request.FriendLimit, request.FriendLimit > 0);
        IPtr<IJebRpcResult> answer;
        if (!LJCall("LJ.XMLRPC.getfriends", st.get(), answer))
            return;
        const auto a = answer->AsStruct();
        result.FriendGroups = Has(a.get(), "friendgroups")
                                  ? FriendGroups(Member(a.get(), "friendgroups").get(), false)
                                  : TVeyLJXMLRPCFriendGroupsArray{};
        result.FriendOfs = Has(a.get(), "friendofs")
                               ? Friends(Member(a.get(), "friendofs").get(), false)
                               : TVeyLJXMLRPCFriendOfsArray{};
        result.Friends = Has(a.get(), "friends") ? Friends(Member(a.get(), "friends").get(), false)
                                                 : TVeyLJXMLRPCFriendOfsArray{};
    });
}

void TVeyBlogApi::LJGetfriendgroups(TVeyLJXMLRPCGetFriendGroupsRec request,
                                    TVeyLJXMLRPCGetFriendGroupsResultRec& result) {
    Operation([&] {
        auto st = LJAuthStruct(request.UserName, request.Password, request.Version);
        if (!st)
            return;
        IPtr<IJebRpcResult> answer;
        if (LJCall("LJ.XMLRPC.getfriendgroups", st.get(), answer))
            result.FriendGroups =
                FriendGroups(Member(answer->AsStruct().get(), "friendgroups").get(), false);
    });
}

void TVeyBlogApi::LJPostevent(TVeyLJXMLRPCPostEventRec request,
                              TVeyLJXMLRPCPostEventResultRec& result) {
    Operation([&] {
        auto st = LJAuthStruct(request.UserName, request.Password, request.Version);
        if (!st)
            return;
        AddText(st.get(), "event", request.Event);
        AddText(st.get(), "lineendings", LJLineEndingsText(request.LineEndings));
        AddText(st.get(), "subject", request.Subject);
        if (request.Security >= 0)
            AddText(st.get(), "security", LJSecurityText(request.Security));
        AddIntIf(st.get(), "allowmask", request.AllowMask, request.AllowMask != 0);
        AddIntIf(st.get(), "year", request.Year, request.Year != 0);
        AddIntIf(st.get(), "mon", request.Month, request.Month != 0);
        AddIntIf(st.get(), "day", request.Day, request.Day != 0);
        AddIntIf(st.get(), "hour", request.Hour, request.Hour != 0);
        AddIntIf(st.get(), "min", request.Minute, request.Minute != 0);
        AddTextIfSet(st.get(), "usejournal", request.UseJournal);
        IPtr<IJebRpcResult> answer;
        if (!LJCall("LJ.XMLRPC.postevent", st.get(), answer))
            return;
        const auto a = answer->AsStruct();
        result.Anum = 0;
        result.ItemId = IntOf(a.get(), "itemid");
        result.Anum = IntOf(a.get(), "anum");
        result.URL = TextIfPresent(a.get(), "url", result.URL);
    });
}

void TVeyBlogApi::LJSyncitems(TVeyLJXMLRPCSyncItemsRec request,
                              TVeyLJXMLRPCSyncItemsResultRec& result) {
    Operation([&] {
        auto st = LJAuthStruct(request.UserName, request.Password, request.Version);
        if (!st)
            return;
        AddTextIfSet(st.get(), "lastsync", request.LastSync);
        IPtr<IJebRpcResult> answer;
        if (!LJCall("LJ.XMLRPC.syncitems", st.get(), answer))
            return;
        const auto a = answer->AsStruct();
        result.Total = 0;
        ReadStructs(Member(a.get(), "syncitems"), result.Items, [&](IJebRpcStruct* s, auto& item) {
            item = {Str(s, "item"), Str(s, "action"), Str(s, "time")};
        });
        if (Has(a.get(), "count"))
            result.Count = IntOf(a.get(), "count");
        result.Total = IntOf(a.get(), "total");
    });
}

void TVeyBlogApi::LJConsolecommand(TVeyLJXMLRPCConsoleCommandRec request,
                                   TVeyLJXMLRPCConsoleCommandResultRec& result) {
    Operation([&] {
        auto st = LJAuthStruct(request.UserName, request.Password, request.Version);
        if (!st)
            return;
        if (!request.Commands.isEmpty())
            st->AddArray(S("commands"), Texts(request.Commands).get());
        IPtr<IJebRpcResult> answer;
        if (!LJCall("LJ.XMLRPC.consolecommand", st.get(), answer))
            return;
        ReadStructs(Member(answer->AsStruct().get(), "results"), result.Results,
                    [&](IJebRpcStruct* r, auto& item) {
                        item.Success = RequiredBool(r, "success");
                        const auto output = Member(r, "output")->AsArray();
                        for (int o = 0; o < output->Count(); ++o)
                            item.Output.append(output->GetItem(o)->AsUnescapedString());
                    });
    });
}

void TVeyBlogApi::LJSessionexpire(TVeyLJXMLRPCSessionExpireRec request, bool& result) {
    result = false;
    Operation([&] {
        auto st = LJAuthStruct(request.UserName, request.Password, request.Version);
        if (!st)
            return;
        AddIntIf(st.get(), "expireall", request.ExpireAll, request.ExpireAll != 0);
        if (!request.Sessions.isEmpty())
            st->AddArray(S("expire"), Texts(request.Sessions).get());
        IPtr<IJebRpcResult> answer;
        result = LJCall("LJ.XMLRPC.sessionexpire", st.get(), answer);
    });
}

void TVeyBlogApi::LJSessiongenerate(TVeyLJXMLRPCSessionGenerateRec request, QString& session) {
    Operation([&] {
        auto st = LJAuthStruct(request.UserName, request.Password, request.Version);
        if (!st)
            return;
        AddText(st.get(), "expiration", request.LongExpiration != 0 ? S("long") : S("short"));
        AddTextIfSet(st.get(), "ipfixed", request.IPFixed);
        IPtr<IJebRpcResult> answer;
        session.clear();
        if (LJCall("LJ.XMLRPC.sessiongenerate", st.get(), answer))
            session = Str(answer->AsStruct().get(), "ljsession");
    });
}
