/*
 * Adapts the inherited deletion dialog to web photos; here the wider choice, web photo plus
 * thumbnail, starts checked, and the doubled && shows as one ampersand.
 */
#include "KibDlgDeleteWebPhotoConfirmation.h"

#include <QRadioButton>

TfrmKibDeleteWebPhotoConfirmation::TfrmKibDeleteWebPhotoConfirmation(QWidget* parent)
    : TfrmKibDlgDeleteArticleConfirmation(parent) {
    setObjectName(QStringLiteral("frmKibDeleteWebPhotoConfirmation"));
    setWindowTitle(QStringLiteral("Delete Web Photo"));
    rbLocalOnly()->setText(QStringLiteral("Delete photo thumbnail only"));
    rbLocalWeb()->setText(QStringLiteral("Delete web photo && associated photo thumbnail"));
    rbLocalWeb()->setChecked(true);
}
