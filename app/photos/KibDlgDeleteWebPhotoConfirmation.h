#pragma once

#include "KibDlgDeleteArticleConfirmation.h"

// "Delete Web Photo": Yes or No, and whether only the thumbnail goes.
class TfrmKibDeleteWebPhotoConfirmation : public TfrmKibDlgDeleteArticleConfirmation {
public:
    explicit TfrmKibDeleteWebPhotoConfirmation(QWidget* parent = nullptr);
};
