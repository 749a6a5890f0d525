/*
 * Supplies the data set that the photo editor reads and steps through. The set is either the
 * caller's, borrowed and not owned, or a private one that holds the single row read by id.
 */
#include "KibDataPhotoEditor.h"

#include "FbDatabase.h"
#include "FbRowSource.h"
#include "IKibPhotoModules.h"
#include "KibDataTavrickDB.h"

TdmPhotoEditor::TdmPhotoEditor(IKibPhotoModules& modules, bool single, int32_t photoId,
                               TClientDataSet* photos)
    : modules_(modules) {
    if (single)
        LoadPhoto(photoId);
    else if (photos)
        photoSet_ = photos;
}

void TdmPhotoEditor::LoadPhoto(int32_t id) {
    own_.Close();
    TFbQuery query(modules_.TavrickDB()->Connection());
    // The id is bound, never formatted into the statement.
    query.SetSQL(QStringLiteral(
        "select cast(CVKDP_ID as Integer) as CVKDP_ID, CVKDP_NAME, CVKDP_DESCRIPTION, "
        "CVKDP_COMMENT, CVKDP_THUMBNAIL, CVKDP_CVKDL_ID, CVKDP_CVKDFT_ID, CVKDP_DATE_TAKEN, "
        "CVKDP_LICENSE, CVKDP_DATE_CREATED, CVKDP_TIME_CREATED, CVKDP_DATE_MODIFIED, "
        "CVKDP_TIME_MODIFIED from JEB_VKD_PHOTO where CVKDP_ID = :ID"));
    query.SetParam(QStringLiteral("ID"), id);
    query.Open();
    OpenDataSetFromQuery(own_, query);
    // Set last, so an exception from the query leaves the previous pointer as it was.
    photoSet_ = &own_;
}
