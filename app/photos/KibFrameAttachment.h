#pragma once

#include "LannixArticleIntf.h"

#include <QWidget>
#include <functional>

class IKibPhotoHost;
class QTabWidget;
class TframPhotoReferee;

// An entry's attachments: a "Photo" page with the photos it refers to and a
// "File" page that holds nothing yet. Only the photo page acts.
class TframAttachment : public QWidget {
public:
    explicit TframAttachment(IKibPhotoHost& host, QWidget* parent = nullptr);

    // The insert-photo wizard's photos added; false when none were, or on
    // another page.
    bool InsertPhotos();
    void DeleteSelected();
    void OpenSelected();
    void GetAttachmentInfo(TKibAttachmentInfoRec& info) const;
    [[nodiscard]] bool IsEmpty() const;
    void LoadLinks(uint8_t ownerType, int32_t ownerId, const TKibAttachmentInfoRec& info);
    // True unless the photo page is shown with a picture selected.
    [[nodiscard]] bool IsPhotoSelectionEmpty() const;
    [[nodiscard]] bool OnPhotoPage() const;
    [[nodiscard]] TframPhotoReferee* Referee() const { return referee_; }

    // The shown page or the selected picture changed.
    std::function<void()> OnSelectionChanged;

    QTabWidget* cxpcAttachmentType = nullptr;
    QWidget* cxtsPhotoAttachment = nullptr;
    QWidget* cxtsFileAttachment = nullptr;

private:
    void WatchSelection();
    void SelectionChanged();

    TframPhotoReferee* referee_ = nullptr;
};
