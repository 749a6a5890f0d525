/*
 * Turns the inherited article deletion dialog into one for photos by replacing its title and
 * choice texts, and preselects deleting only the local photo.
 */
#include "KibDlgDeletePhotoConfirmation.h"

#include <QRadioButton>

TfrmKibDlgDeletePhotoConfirmation::TfrmKibDlgDeletePhotoConfirmation(QWidget* parent)
    : TfrmKibDlgDeleteArticleConfirmation(parent) {
    setObjectName(QStringLiteral("frmKibDlgDeletePhotoConfirmation"));
    setWindowTitle(QStringLiteral("Delete Photo"));
    rbLocalOnly()->setText(QStringLiteral("Delete local photo only"));
    rbLocalWeb()->setText(QStringLiteral("Delete local and web photo"));
    rbLocalOnly()->setChecked(true);
}
