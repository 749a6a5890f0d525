#pragma once

#include "KibDlgDeleteArticleConfirmation.h"

// "Delete Photo": Yes or No, and whether the web copy goes as well.
class TfrmKibDlgDeletePhotoConfirmation : public TfrmKibDlgDeleteArticleConfirmation {
public:
    explicit TfrmKibDlgDeletePhotoConfirmation(QWidget* parent = nullptr);
};
