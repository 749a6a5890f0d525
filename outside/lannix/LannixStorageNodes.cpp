/*
 * Reads the storage nodes of several account tables into one flat array and sets the web-album
 * flag of a single node. The selects of kNodes return the same columns in the same order, so one
 * loop can fill records from all of them, and Pid ties a child to its account. Both methods work
 * inside Run and report through the caller's Result.
 */
#include "FbDatabase.h"
#include "LannixCipher.h"
#include "LannixOnlineStorage.h"
#include "LannixQuery.h"

// The storage nodes of the upload targets. Accounts, albums, folders and
// blogs share one generator, so their ids never meet.

namespace {

struct TNodeQuery {
    uint8_t Type;
    // The columns are read by position, Field(0) to Field(6). A select without a value for one
    // puts null, 0 or 'N' there, since leaving it out would shift the columns after it.
    const char* Sql;  // Id, Pid, Name, ServerAlbumId, Permalink, HostId, web album
};

// Types 3, 7 and 10 are top nodes with Pid -1. Types 5 and 6 point to a node of type 3, type 9 to
// one of type 7 and type 11 to one of type 10, so a new entry belongs after its parent's type.
const TNodeQuery kNodes[] = {
    {3,
     "select cast(CVKDWPA_ID as Integer), -1, CVKDWPA_NAME, null, CVKDWPA_HOMEPAGE, "
     "cast(CVKDWPA_HOST_ID as Integer), 'N' from JEB_VKD_WEB_PHOTO_ACC order by CVKDWPA_ID"},
    {5,
     "select cast(CVKDWPAB_ID as Integer), cast(CVKDWPAB_CVKDWPA_ID as Integer), "
     "CVKDWPAB_NAME, CVKDWPAB_ALBUM_ID, CVKDWPAB_PERMALINK, 0, 'Y' from "
     "JEB_VKD_WEB_PHOTO_ALBUM order by CVKDWPAB_ID"},
    {6,
     "select cast(CVKDWPG_ID as Integer), cast(CVKDWPG_CVKDWPA_ID as Integer), CVKDWPG_NAME, "
     "CVKDWPG_GROUP_ID, null, 0, 'Y' from JEB_VKD_WEB_PHOTO_GROUP order by CVKDWPG_ID"},
    {7,
     "select cast(CVKDF_ID as Integer), -1, CVKDF_NAME, null, CVKDF_URL_LINK, 0, 'N' from "
     "JEB_VKD_FTP order by CVKDF_ID"},
    {9,
     "select cast(CVKDFD_ID as Integer), cast(CVKDFD_CVKDF_ID as Integer), CVKDFD_NAME, "
     "null, null, 0, CVKDFD_AS_WEB_ALBUM from JEB_VKD_FTP_DIR order by CVKDFD_ID"},
    {10,
     "select cast(CVKDBA_ID as Integer), -1, CVKDBA_NAME, null, CVKDBA_BLOG_URL, "
     "cast(CVKDBA_CVKDBH_ID as Integer), 'N' from JEB_VKD_BLOG_ACCOUNT order by CVKDBA_ID"},
    {11,
     "select cast(CVKDBL_ID as Integer), cast(CVKDBL_CVKDBA_ID as Integer), CVKDBL_NAME, "
     "CVKDBL_LIST_ID, CVKDBL_URL, 0, CVKDBL_AS_WEB_ALBUM from JEB_VKD_BLOG_LIST order by "
     "CVKDBL_ID"},
};

}  // namespace

void TLannixOnlineStorage::GetOnlineAlbumTree(TVeyOnlineAlbumDataArray& Nodes,
                                              TJovExecResultRec& Result) {
    TVeyOnlineAlbumDataArray nodes;
    Run(Result, [&](TFbConnection& c) {
        // Each kind of account before the kinds below it.
        for (const TNodeQuery& kind : kNodes) {
            TFbQuery q(c);
            q.SetSQL(QString::fromLatin1(kind.Sql));
            for (q.Open(); !q.Eof(); q.Next()) {
                TVeyOnlineAlbumDataRec node;
                node.Id = q.Field(0).toInt();
                node.Pid = q.Field(1).toInt();
                node.AlbumType = kind.Type;
                node.Name = q.Field(2).toString();
                node.ServerAlbumId = q.Field(3).toString();
                node.Permalink = q.Field(4).toString();
                node.HostId = q.Field(5).toInt();
                // Null and any text other than "Y" read as false.
                node.ConfigAsWebAlbum = q.Field(6).toString() == QLatin1String("Y");
                nodes.append(node);
            }
        }
    });
    // The caller gets the full tree or an empty one, not the part read before a failure.
    Nodes = Result.Result == 0 ? std::move(nodes) : TVeyOnlineAlbumDataArray{};
}

void TLannixOnlineStorage::SetWebAlbumFlag(int32_t Id, uint8_t AlbumType, bool Flag,
                                           TJovExecResultRec& Result) {
    Run(Result, [&](TFbConnection& c) {
        TFbQuery q(c);
        // Only these types have a column for the flag; the others end in the exception below
        // before a statement runs.
        if (AlbumType == 8 || AlbumType == 9)
            q.SetSQL(QStringLiteral(
                "update JEB_VKD_FTP_DIR set CVKDFD_AS_WEB_ALBUM = :V where CVKDFD_ID = :ID "
                "returning CVKDFD_ID"));
        else if (AlbumType == 11)
            q.SetSQL(QStringLiteral(
                "update JEB_VKD_BLOG_LIST set CVKDBL_AS_WEB_ALBUM = :V where CVKDBL_ID = :ID "
                "returning CVKDBL_ID"));
        else
            throw ELannixError(
                QStringLiteral("A node of type %1 has no web-album flag.").arg(AlbumType));
        BindParams(q, {{"V", Flag ? QStringLiteral("Y") : QStringLiteral("N")}, {"ID", Id}});
        q.Execute();
        // The update returns the id of the row it changed. No row, or a null id, means that no
        // node has this Id in the chosen table.
        if (q.Eof() || q.Field(0).isNull())
            throw ELannixError(QStringLiteral("There is no storage node %1.").arg(Id));
    });
}
