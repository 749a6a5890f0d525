#pragma once

#include "Interfaces.h"
#include "KibPostArchiveJobs.h"

#include <QWidget>
#include <functional>
#include <memory>

class QAction;
class QLabel;
class QPushButton;
class TJebDBTreeList;
class TMessageWindow;
class TdmBlogArchive;
struct IJovArticleTask;

inline constexpr uint32_t WM_KIB_ARCHIVE_POST_STATUS = 3446;
inline constexpr uint32_t WM_KIB_ARCHIVE_TASK_ROW = 3472;
inline constexpr uint32_t WM_KIB_ARCHIVE_TASK_COUNTS = 3473;

// The post archive panel of the article editor: where the article is
// published or being published, following the article's jobs while open.
class TframBlogArchive : public QWidget {
public:
    explicit TframBlogArchive(QWidget* owner = nullptr);
    ~TframBlogArchive() override;

    void ShowArticleTask(IJovArticleTask* Article);
    void Reload();
    void ApplyStatusCode(int32_t BlogId, const QString& Link, TDateTime ScheduleTime,
                         const TKibErrorInfoRec& Error, bool IsDraft, int16_t Code);
    void ApplyStatusCodeSimple(int32_t BlogId, const QString& Link, bool IsDraft, int16_t Code);
    void MarkPingsSending(int32_t BlogId);
    [[nodiscard]] int GetHalfRowCount() const;
    // The blogs the article is on now, as the tree shows them.
    [[nodiscard]] int GetPublishedBlogCount() const;

    // The node state a stored post status is shown in; -1 for none.
    // HasTask: the blog service still works on the article and blog.
    [[nodiscard]] static int StateOfStoredStatus(int16_t Status, bool HasTask);

    std::function<void(uint8_t Kind, int32_t BlogId)> OnPublish;
    std::function<void(uint8_t MenuKind)> OnContextMenu;
    std::function<void(int32_t Count)> OnActiveTaskCount;

    [[nodiscard]] TdmBlogArchive& Module() const { return *module_; }
    [[nodiscard]] TJebDBTreeList* cxdbtlBlogArchive() const { return tree_; }
    [[nodiscard]] QWidget* lmdpnfNoBlogPost() const { return emptyPanel_; }
    [[nodiscard]] QPushButton* btnPublish() const { return publish_; }
    QAction* acBrowseArchiveLink = nullptr;
    QAction* acCopyArhieveLink = nullptr;
    QAction* acDeleteBlog = nullptr;
    QAction* acCancelTask = nullptr;
    QAction* acCancelAllTask = nullptr;
    QAction* acRetryFailedTask = nullptr;
    QAction* acViewErrorDetails = nullptr;

    // Applies one job row now, as the frame's window does for queued ones.
    void ApplyJobRow(const TKibArchiveJobRowRec& Row);
    // Stores the code in the article's record, as the frame's window does.
    void StoreStatus(int32_t BlogId, int16_t Code);
    void CancelFocused();
    void RetryFocused();
    // The node under the point is focused and its menu asked for.
    void ContextMenuAt(const QPoint& viewportPoint);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    struct TQueue;

    intptr_t WndProc(uint32_t Msg, uintptr_t WParam, intptr_t LParam);
    void UpdateEmptyPanel();
    void UpdateActions();
    void DrainRows();
    [[nodiscard]] bool FocusedPost(int32_t& BlogId);
    [[nodiscard]] bool HasTask(int32_t BlogId) const;

    std::unique_ptr<TdmBlogArchive> module_;
    std::unique_ptr<TMessageWindow> window_;
    std::shared_ptr<TQueue> queue_;
    IPtr<IJovArticleTask> article_;
    int observer_ = 0;
    bool observing_ = false;
    TJebDBTreeList* tree_ = nullptr;
    QWidget* emptyPanel_ = nullptr;
    QLabel* emptyLabel_ = nullptr;
    QPushButton* publish_ = nullptr;
};
