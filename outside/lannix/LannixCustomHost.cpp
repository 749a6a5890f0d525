/*
 * Stores custom blog hosts with their API endpoints, and the rule sets that tell how such a blog
 * is driven, through the session shared by the domain objects. The two halves meet in one number:
 * the id AddRuleSet returns is what a host carries as its BlogType and what GetRuleSet takes to
 * read the rules back. Each operation does its work inside a single Run call, which reports
 * failure in Result instead of letting the exception out. Ports and SSL flags pass through the
 * same small converters on saving and on searching, so both sides compare equal values.
 */
#include "LannixCustomHost.h"

#include "FbDatabase.h"
#include "LannixQuery.h"
#include "LannixRoot.h"

namespace {

// The port column is a signed 16-bit number: ports above 32767 keep their
// bit pattern.
int32_t PortToColumn(int32_t port) {
    // The narrowing wraps: 40000 is stored as 40000 - 65536 = -25536, while 443 stays 443.
    // FindCustomHost must convert its search port the same way, or high ports would never match.
    return static_cast<int16_t>(static_cast<uint16_t>(port));
}

int32_t PortFromColumn(int32_t value) {
    // Undoes PortToColumn: -25536 becomes 40000 again, and values from 0 to 32767 come back
    // unchanged.
    return static_cast<uint16_t>(static_cast<int16_t>(value));
}

QString Flag(uint8_t value) {
    return value ? QStringLiteral("Y") : QStringLiteral("N");
}

// Runs inside the caller's work, so the links stand or fall together with the host row. An empty
// array inserts nothing and leaves a host without endpoints.
void InsertLinks(TFbConnection& c, int32_t hostId, const TJovAPILinkArray& links) {
    for (const TJovAPILinkRec& link : links) {
        TFbQuery q(c);
        RunQuery(
            q,
            QStringLiteral(
                "insert into JEB_VKD_BLOG_CUSTOM_APILINK (CVKDBCA_ID, CVKDBCA_CVKDBCH_ID, "
                "CVKDBCA_HOST_NAME, CVKDBCA_HOST_PORT, CVKDBCA_END_POINT, CVKDBCA_SSL_ENABLED) "
                "values (0, :HOST_ID, :HOST, :PORT, :PATH, :SSL)"),
            {{"HOST_ID", hostId},
             {"HOST", link.Host},
             {"PORT", PortToColumn(link.Port)},
             {"PATH", link.Path},
             {"SSL", Flag(link.SSL)}});
    }
}

}  // namespace

void TLannix::GetCustomHost(ILannixCustomHost** result) {
    const auto session = Session();
    // Without a session no domain object is built, as its methods use the session pointer
    // unchecked; a null goes to HandOutDomain instead.
    HandOutDomain<ILannixCustomHost>(session ? MakeInterfaced<TLannixCustomHost>(session) : nullptr,
                                     result);
}

void TLannix::GetCustomRules(ILannixCustomRules** result) {
    const auto session = Session();
    HandOutDomain<ILannixCustomRules>(
        session ? MakeInterfaced<TLannixCustomRules>(session) : nullptr, result);
}

void TLannixCustomHost::FindCustomHost(const TJovAPILinkRec& Link, int32_t& CustomHostId,
                                       int32_t& BlogType, TJovExecResultRec& Result) {
    // Cleared before the query, so a link that no host has gives 0 and 0 with a successful Result.
    CustomHostId = 0;
    BlogType = 0;
    Run(Result, [&](TFbConnection& c) {
        TFbQuery q(c);
        // Host name and path are compared without regard to case, port and SSL flag exactly. As
        // ids count down, descending order puts the oldest host first: of -3 and -8, host -3 is
        // taken.
        RunQuery(
            q,
            QStringLiteral(
                "select first 1 h.CVKDBCH_ID, h.CVKDBCH_CVKDBRS_ID from "
                "JEB_VKD_BLOG_CUSTOM_APILINK a join JEB_VKD_BLOG_CUSTOM_HOST h on h.CVKDBCH_ID = "
                "a.CVKDBCA_CVKDBCH_ID where upper(a.CVKDBCA_HOST_NAME) = upper(:HOST) and "
                "upper(a.CVKDBCA_END_POINT) = upper(:PATH) and a.CVKDBCA_HOST_PORT = :PORT and "
                "a.CVKDBCA_SSL_ENABLED = :SSL order by h.CVKDBCH_ID desc"),
            {{"HOST", Link.Host},
             {"PATH", Link.Path},
             {"PORT", PortToColumn(Link.Port)},
             {"SSL", Flag(Link.SSL)}});
        if (q.Eof())
            return;
        CustomHostId = q.Field(0).toInt();
        BlogType = q.Field(1).toInt();
    });
}

void TLannixCustomHost::GetCustomHostLink(int32_t CustomHostId, TJovCustomHostAPILinkRec& Host,
                                          TJovExecResultRec& Result) {
    Host = TJovCustomHostAPILinkRec{};
    Run(Result, [&](TFbConnection& c) {
        TFbQuery q(c);
        RunQuery(
            q,
            QStringLiteral("select CVKDBCH_CVKDBRS_ID, CVKDBCH_CUPID from JEB_VKD_BLOG_CUSTOM_HOST "
                           "where CVKDBCH_ID = :ID"),
            {{"ID", CustomHostId}});
        // An unknown id is no failure: Host stays as cleared above, with CustomHostId 0, and that
        // is how a caller can tell.
        if (q.Eof())
            return;
        Host.CustomHostId = CustomHostId;
        Host.BlogType = q.Field(0).toInt();
        Host.EngineId = q.Field(1).toInt();
        TFbQuery links(c);
        // Descending ids give the links in the order they were inserted, because later rows have
        // lower ids: -1, -2, -3 become ordinals 1, 2, 3.
        RunQuery(links,
                 QStringLiteral("select CVKDBCA_HOST_NAME, CVKDBCA_END_POINT, CVKDBCA_HOST_PORT, "
                                "CVKDBCA_SSL_ENABLED from JEB_VKD_BLOG_CUSTOM_APILINK where "
                                "CVKDBCA_CVKDBCH_ID = :ID order by CVKDBCA_ID desc"),
                 {{"ID", CustomHostId}});
        for (int32_t ordinal = 1; !links.Eof(); links.Next(), ++ordinal)
            Host.APILinks.append({ordinal, links.Field(0).toString(), links.Field(1).toString(),
                                  PortFromColumn(links.Field(2).toInt()),
                                  uint8_t(links.Field(3).toString() == QLatin1String("Y"))});
    });
}

int32_t TLannixCustomHost::SaveCustomHost(const TJovCustomHostAPILinkRec& Host,
                                          TJovExecResultRec& Result) {
    int32_t id = 0;
    Run(Result, [&](TFbConnection& c) {
        int32_t stored = Host.CustomHostId;
        // Id 0 means a host not stored yet. The 0 inserted as the key is only a placeholder; the
        // real id is the one that comes back through the returning clause and ties the links to
        // the host.
        if (stored == 0) {
            TFbQuery q(c);
            RunQuery(q,
                     QStringLiteral(
                         "insert into JEB_VKD_BLOG_CUSTOM_HOST (CVKDBCH_ID, CVKDBCH_CVKDBRS_ID, "
                         "CVKDBCH_CUPID) values (0, :TYPE, :ENGINE) returning CVKDBCH_ID"),
                     {{"TYPE", Host.BlogType}, {"ENGINE", Host.EngineId}});
            stored = q.Field(0).toInt();
        } else {
            TFbQuery q(c);
            RunQuery(q,
                     QStringLiteral("update JEB_VKD_BLOG_CUSTOM_HOST set CVKDBCH_CVKDBRS_ID = "
                                    ":TYPE, CVKDBCH_CUPID = :ENGINE where CVKDBCH_ID = :ID"),
                     {{"TYPE", Host.BlogType}, {"ENGINE", Host.EngineId}, {"ID", stored}});
            // An update replaces the whole set of links: the old rows go first, then InsertLinks
            // writes those in Host, so an endpoint missing from Host.APILinks is gone afterwards.
            TFbQuery drop(c);
            RunQuery(drop,
                     QStringLiteral(
                         "delete from JEB_VKD_BLOG_CUSTOM_APILINK where CVKDBCA_CVKDBCH_ID = :ID"),
                     {{"ID", stored}});
        }
        // A link that another host already has makes the store's trigger
        // raise, and the whole save is undone.
        InsertLinks(c, stored, Host.APILinks);
        id = stored;
    });
    // The id may already be set when the session fails at a later point, so Result decides: the
    // caller gets an id only for a save that went through, otherwise 0.
    return Result.Result == 0 ? id : 0;
}

void TLannixCustomRules::GetRuleSet(int32_t BlogType, TJovBlogRuleArray& Rules,
                                    TJovExecResultRec& Result) {
    Rules.clear();
    Run(Result, [&](TFbConnection& c) {
        TFbQuery q(c);
        // Newest ids are the lowest, so descending order returns the rules as AddRuleSet received
        // them. A set without rules and an unknown id both give an empty list.
        RunQuery(q,
                 QStringLiteral("select CVKDBR_CID, CVKDBR_FID from JEB_VKD_BLOG_RULE where "
                                "CVKDBR_CVKDBRS_ID = :ID order by CVKDBR_ID desc"),
                 {{"ID", BlogType}});
        for (; !q.Eof(); q.Next())
            Rules.append({q.Field(0).toInt(), q.Field(1).toInt()});
    });
}

// Makes a new set on every call and does not look for an equal one. An empty array still creates a
// set, just without rules.
int32_t TLannixCustomRules::AddRuleSet(const TJovBlogRuleArray& Rules, TJovExecResultRec& Result) {
    int32_t id = 0;
    Run(Result, [&](TFbConnection& c) {
        TFbQuery set(c);
        RunQuery(
            set,
            QStringLiteral(
                "insert into JEB_VKD_BLOG_RULESET (CVKDBRS_ID) values (0) returning CVKDBRS_ID"));
        // The set's row has to exist first, as each rule row below refers to the id it was given.
        const int32_t stored = set.Field(0).toInt();
        for (const TJovBlogRuleRec& rule : Rules) {
            TFbQuery q(c);
            RunQuery(
                q,
                QStringLiteral(
                    "insert into JEB_VKD_BLOG_RULE (CVKDBR_ID, CVKDBR_CVKDBRS_ID, CVKDBR_CID, "
                    "CVKDBR_FID) values (0, :SET_ID, :OPERATION, :VARIANT)"),
                {{"SET_ID", stored}, {"OPERATION", rule.Operation}, {"VARIANT", rule.Variant}});
        }
        id = stored;
    });
    return Result.Result == 0 ? id : 0;
}
