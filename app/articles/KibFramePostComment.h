#pragma once

#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

class QHBoxLayout;
class QScrollArea;
class TClientDataSet;
class TdmBlogPostComment;

// The comments of a blog as cards with per-card moderation buttons, and
// commands over the selected cards. Moderation goes to the network task
// manager; its progress comes back on the rows.
class TframPostComment : public QWidget {
public:
    explicit TframPostComment(QWidget* parent = nullptr);
    ~TframPostComment() override;

    void LoadComments(int32_t BlogId, uint8_t StatusKind, int16_t Period);
    [[nodiscard]] int32_t GetCommentCount(int32_t BlogId, uint8_t StatusKind);
    [[nodiscard]] int GetRecordCount() const;
    [[nodiscard]] TClientDataSet& GetDataSet();
    [[nodiscard]] int GetSelectedCount() const { return static_cast<int>(selected_.size()); }
    void SelectAll();
    // Selects one card, or adds it to / takes it from the selection.
    void SelectCard(int32_t CommentId, bool Toggle = false);

    void BrowseSelected();
    void ApproveSelected();
    void MarkSelectedAsSpam();
    void VisitAuthorSelected();
    void DeleteSelected();

    // The card of a comment, null when it is not shown.
    [[nodiscard]] QWidget* CardOf(int32_t CommentId) const;
    // Right click over a card.
    void ContextMenuAt(int32_t CommentId);

    std::function<void(int Count)> OnCountChanged;
    std::function<void(uint8_t StatusKind, bool AuthorSite)> OnContext;
    // Opens a web address; the shell of the program unless set.
    std::function<void(const QString& Address)> OnOpenLink;

private:
    struct TCardRow;
    void Rebuild();
    [[nodiscard]] QWidget* MakeCard(const TCardRow& row);
    void CardButton(int32_t CommentId, const QString& Name);
    void Guarded(const std::function<void()>& work);
    void ForSelected(const std::function<void(const TCardRow&)>& work);
    [[nodiscard]] bool RowOf(int32_t CommentId, TCardRow& row);
    void RowAt(int r, TCardRow& row);
    void OpenLink(const QString& address);
    void Repaint();

    std::unique_ptr<TdmBlogPostComment> module_;
    QScrollArea* scroll_ = nullptr;
    QWidget* strip_ = nullptr;
    QHBoxLayout* cards_ = nullptr;
    std::vector<int32_t> selected_;
    int observer_ = 0;
    int32_t blogId_ = 0;
    uint8_t statusKind_ = 0;
    bool spamShown_ = false;
};
