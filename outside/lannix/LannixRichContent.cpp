/*
 * Reads a resource's preview and deletes reference links in the signed-in store, each as one piece
 * of work passed to Run. The preview's values reach the caller only after Run has succeeded and
 * found the row. The two removals drop Run's result, so their callers are not told of a failure.
 */
#include "LannixRichContent.h"

#include "FbDatabase.h"
#include "LannixLog.h"
#include "LannixQuery.h"
#include "LannixRoot.h"

#include <QIODevice>

void TLannix::GetRichContent(ILannixRichContent** result) {
    const auto session = Session();
    HandOutDomain<ILannixRichContent>(
        session ? MakeInterfaced<TLannixRichContent>(session) : nullptr, result);
}

void TLannixRichContent::GetResourcePreview(int32_t ResourceId, QIODevice* Stream,
                                            QString& ThumbnailExt, QString& Title) {
    // Collected in locals first, so that a failed run or an unknown id leaves the caller's stream
    // and texts untouched.
    QByteArray thumbnail;
    QString ext;
    QString title;
    bool found = false;
    const bool ok = Run([&](TFbConnection& c) {
        TFbQuery q(c);
        // The left join keeps a photo whose thumbnail has no file type; its extension then comes
        // back empty.
        RunQuery(
            q,
            QStringLiteral(
                "select CVKDP_THUMBNAIL, CVKDFT_FILE_EXT, CVKDP_NAME from JEB_VKD_PHOTO left join "
                "JEB_VKD_FILE_TYPE on CVKDFT_ID = CVKDP_TBNL_CVKDFT_ID where CVKDP_ID = :ID"),
            {{"ID", ResourceId}});
        if (q.Eof())
            return;
        found = true;
        thumbnail = q.Field(0).toByteArray();
        ext = q.Field(1).toString();
        title = q.Field(2).toString();
    });
    if (!ok || !found)
        return;
    // A null Stream or an empty thumbnail skips the write alone, and even a short write is only
    // logged: extension and title are still delivered.
    if (Stream && !thumbnail.isEmpty() && Stream->write(thumbnail) != thumbnail.size())
        qCWarning(lcLannix, "The preview of resource %d could not be written whole", ResourceId);
    ThumbnailExt = ext;
    Title = title;
}

void TLannixRichContent::RemoveLink(int32_t OwnerId, uint8_t OwnerType, uint8_t ResourceKind,
                                    int32_t ResourceId) {
    (void)Run([&](TFbConnection& c) {
        TFbQuery q(c);
        RunQuery(q,
                 QStringLiteral(
                     "delete from JEB_VKD_REFERENCE_LINKS where CVKDRL_REFERER_ID = :OWNER and "
                     "CVKDRL_REFERER_TYPE = :OWNER_TYPE and CVKDRL_REFEREE_TYPE = :KIND and "
                     "CVKDRL_REFEREE_ID = :ID"),
                 {{"OWNER", OwnerId},
                  {"OWNER_TYPE", static_cast<int>(OwnerType)},
                  {"KIND", static_cast<int>(ResourceKind)},
                  {"ID", ResourceId}});
    });
}

// Drops the links from whichever owner points at the resource; links in which it is itself the
// referer stay.
void TLannixRichContent::RemoveResource(int32_t ResourceId, uint8_t ResourceKind) {
    (void)Run([&](TFbConnection& c) {
        TFbQuery q(c);
        RunQuery(
            q,
            QStringLiteral("delete from JEB_VKD_REFERENCE_LINKS where CVKDRL_REFEREE_TYPE = :KIND "
                           "and CVKDRL_REFEREE_ID = :ID"),
            {{"KIND", static_cast<int>(ResourceKind)}, {"ID", ResourceId}});
    });
}
