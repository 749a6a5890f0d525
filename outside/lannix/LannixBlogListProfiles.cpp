/*
 * Stores named groups of blogs and reads them back, with one row per group and one row per blog in
 * it. Saving settles the group's id first, writes the group row and then replaces its whole list
 * of blogs. GetProfiles brings ids, names and types only; the blogs of one group are fetched with
 * GetProfileBlogIds. The database work runs in bodies passed to Run, and results reach the
 * caller's variables after it ends.
 */
#include "FbDatabase.h"
#include "LannixBlogList.h"
#include "LannixQuery.h"

// Blog groups live in the post-profile table with their blogs beside them;
// the group type is not stored: ids below -10000 are the hidden sets.

namespace {

// The bound is exclusive: -10001 is kBlogGroupVisibility, while -10000 itself and everything above
// it is kBlogGroupUser.
int16_t TypeOfId(int32_t id) {
    return id < -10000 ? kBlogGroupVisibility : kBlogGroupUser;
}

bool ProfileExists(TFbConnection& c, int32_t id) {
    TFbQuery q(c);
    RunQuery(q, QStringLiteral("select 1 from JEB_VKD_BLOG_POST_PROFILE where CVKDBPP_ID = :ID"),
             {{"ID", id}});
    return !q.Eof();
}

int32_t NewProfileId(TFbConnection& c) {
    TFbQuery q(c);
    RunQuery(q, QStringLiteral("select cast(CVKDBPP_ID as Integer) from JEB_GET_CVKDBPP_ID"));
    return q.Field(0).toInt();
}

// Replaces the list as a whole, so an empty blogIds leaves the group without blogs. For 5, 3, 5
// the rows written are 5 and 3.
void WriteBlogs(TFbConnection& c, int32_t id, const TJovIntArray& blogIds) {
    TFbQuery q(c);
    RunQuery(q, QStringLiteral("delete from JEB_VKD_PROFILE_BLOG where CVKDPB_CVKDBPP_ID = :ID"),
             {{"ID", id}});
    q.Close();
    // The table's order keeps the caller's order; the same blog twice is kept once.
    q.SetSQL(
        QStringLiteral("insert into JEB_VKD_PROFILE_BLOG (CVKDPB_CVKDBPP_ID, "
                       "CVKDPB_CVKDBL_ID) values (:ID, :BLOG)"));
    QList<int32_t> written;
    for (const int32_t blog : blogIds) {
        if (written.contains(blog))
            continue;
        written.append(blog);
        BindParams(q, {{"ID", id}, {"BLOG", blog}});
        q.Execute();
        q.Close();
    }
}

}  // namespace

void TLannixBlogList::GetProfiles(TKibBlogListProfileArray& Profiles) {
    TKibBlogListProfileArray profiles;
    const bool ok = Run([&](TFbConnection& c) {
        TFbQuery q(c);
        q.SetSQL(
            QStringLiteral("select cast(CVKDBPP_ID as Integer), CVKDBPP_NAME from "
                           "JEB_VKD_BLOG_POST_PROFILE order by CVKDBPP_NAME"));
        for (q.Open(); !q.Eof(); q.Next()) {
            TKibBlogListProfileRec rec;
            rec.Id = q.Field(0).toInt();
            rec.Name = q.Field(1).toString();
            rec.Type = TypeOfId(rec.Id);
            profiles.append(rec);
        }
    });
    // A failed read gives an empty list, not the groups gathered before the failure.
    Profiles = ok ? profiles : TKibBlogListProfileArray{};
}

// An id of 0 gets a fresh one and an insert. Another id is updated if its row exists and inserted
// under that same id if not, so a set with a fixed id such as -10001 comes into being at its first
// save.
void TLannixBlogList::SaveProfile(TKibBlogListProfileRec& Profile, TJovExecResultRec& Result) {
    int32_t id = Profile.Id;
    Run(Result, [&](TFbConnection& c) {
        TFbQuery q(c);
        if (id != 0 && ProfileExists(c, id)) {
            q.SetSQL(QStringLiteral(
                "update JEB_VKD_BLOG_POST_PROFILE set CVKDBPP_NAME = :NAME, CVKDBPP_DATE_MODIFIED "
                "= current_date, CVKDBPP_TIME_MODIFIED = current_time where CVKDBPP_ID = :ID"));
        } else {
            if (id == 0)
                id = NewProfileId(c);
            q.SetSQL(
                QStringLiteral("insert into JEB_VKD_BLOG_POST_PROFILE (CVKDBPP_ID, "
                               "CVKDBPP_NAME) values (:ID, :NAME)"));
        }
        BindParams(q, {{"ID", id}, {"NAME", Profile.Name}});
        q.Execute();
        q.Close();
        WriteBlogs(c, id, Profile.BlogIds);
    });
    // A new id reaches the caller only after success; a record that failed keeps Id 0 and is
    // inserted when saved again.
    if (Result.Result == 0)
        Profile.Id = id;
}

// Sorting by CVKDPB_ID, a column WriteBlogs does not fill itself, gives the blogs a fixed order.
// An unknown group gives an empty list and no error.
void TLannixBlogList::GetProfileBlogIds(int32_t ProfileId, TJovIntArray& BlogIds,
                                        TJovExecResultRec& Result) {
    TJovIntArray ids;
    Run(Result, [&](TFbConnection& c) {
        TFbQuery q(c);
        q.SetSQL(
            QStringLiteral("select cast(CVKDPB_CVKDBL_ID as Integer) from "
                           "JEB_VKD_PROFILE_BLOG where CVKDPB_CVKDBPP_ID = :ID order by "
                           "CVKDPB_ID"));
        q.SetParam(QStringLiteral("ID"), ProfileId);
        for (q.Open(); !q.Eof(); q.Next())
            ids.append(q.Field(0).toInt());
    });
    BlogIds = Result.Result == 0 ? ids : TJovIntArray{};
}

void TLannixBlogList::DeleteProfile(int32_t ProfileId, TJovExecResultRec& Result) {
    Run(Result, [&](TFbConnection& c) {
        TFbQuery q(c);
        RunQuery(q, QStringLiteral("delete from JEB_VKD_BLOG_POST_PROFILE where CVKDBPP_ID = :ID"),
                 {{"ID", ProfileId}});
        // Deleting an absent id is not an SQL error, so the row count has to tell.
        if (q.RowsAffected() == 0)
            throw Exception(QStringLiteral("The blog group no longer exists."));
    });
}
