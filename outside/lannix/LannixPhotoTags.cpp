// The photo domain's tag list. Photo tags keep their letter case: "Sea" and
// "sea" are two tags.
#include "FbDatabase.h"
#include "LannixPhoto.h"
#include "LannixQuery.h"

void TLannixPhoto::GetTags(TVeyTagInfoArray& Tags) {
    TVeyTagInfoArray read;
    const bool ok = Run([&](TFbConnection& c) {
        TFbQuery q(c);
        q.SetSQL(QStringLiteral(
            "select CVKDPTL_NAME from JEB_VKD_PHOTO_TAG_LOOKUP order by CVKDPTL_NAME"));
        for (q.Open(); !q.Eof(); q.Next())
            read.append({q.Field(0).toString(), 15});
    });
    Tags = ok ? std::move(read) : TVeyTagInfoArray{};
}

bool TLannixPhoto::AddTag(const QString& Name) {
    const QString name = Name.trimmed();
    if (name.isEmpty())
        return false;
    return Run([&](TFbConnection& c) { StorePhotoTagName(c, name); });
}

bool TLannixPhoto::DeleteTag(const QString& Name) {
    const QString name = Name.trimmed();
    if (name.isEmpty())
        return false;
    QList<int32_t> photos;
    const bool read = Run([&](TFbConnection& c) {
        TFbQuery q(c);
        q.SetSQL(QStringLiteral(
            "select distinct cast(CVKDPT_CVKDP_ID as Integer) from JEB_VKD_PHOTO_TAG where "
            "CVKDPT_TAG_NAME = :NAME"));
        q.SetParam(QStringLiteral("NAME"), name);
        for (q.Open(); !q.Eof(); q.Next())
            photos.append(q.Field(0).toInt());
    });
    if (!read)
        return false;
    // Through SetPhotoTag, so that each photo's tag text is written again.
    for (const int32_t photo : photos)
        SetPhotoTag(photo, name, kPhotoTagRemove);
    return Run([&](TFbConnection& c) {
        TFbQuery q(c);
        RunQuery(q,
                 QStringLiteral("delete from JEB_VKD_PHOTO_TAG_LOOKUP where CVKDPTL_NAME = :NAME"),
                 {{"NAME", name}});
    });
}
