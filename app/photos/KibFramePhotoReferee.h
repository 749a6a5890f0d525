#pragma once

#include "LannixArticleIntf.h"

#include <QWidget>
#include <cstdint>
#include <memory>

class IKibPhotoHost;
class TKibPhotoCardModel;
class QTableView;
class TClientDataSet;

// The photo links of one owner, kept by the resource-link module of the
// article area (the composition layer hands one over).
class IKibResourceLinks {
public:
    virtual ~IKibResourceLinks() = default;
    virtual void LoadLinks(int32_t ownerId, uint8_t ownerKind,
                           const TKibResourceInfoArray& links) = 0;
    virtual void AddResource(const TKibResourceInfoRec& link) = 0;
    virtual void RemoveFocusedLink() = 0;
    virtual void GetResources(TKibResourceInfoArray& links) = 0;
    [[nodiscard]] virtual TClientDataSet& Display() = 0;
    [[nodiscard]] virtual bool IsEmpty() = 0;
};

// The photos an item refers to, as thumbnail cards: added from the photo
// store, removed, and opened in the photo window.
class TframPhotoReferee : public QWidget {
public:
    explicit TframPhotoReferee(IKibPhotoHost& host, QWidget* parent = nullptr);
    ~TframPhotoReferee() override;

    void LoadLinks(int32_t ownerId, uint8_t ownerKind, const TKibResourceInfoArray& links);
    // The insert-photo wizard's photos added as links; false when it added none.
    bool InsertFromAlbum();
    void AddResource(const TKibResourceInfoRec& link);
    void DeleteSelected();
    void OpenSelected();
    [[nodiscard]] bool IsEmpty() const;
    // The links as the owner stores them.
    [[nodiscard]] TKibResourceInfoArray Resources() const;
    [[nodiscard]] QTableView* Cards() const { return cards_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ShowCards();

    IKibPhotoHost& host_;
    std::unique_ptr<IKibResourceLinks> links_;
    QTableView* cards_ = nullptr;
    TKibPhotoCardModel* model_ = nullptr;
};
