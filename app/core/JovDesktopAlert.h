#pragma once

#include "MessageWindow.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QRect>
#include <QSize>
#include <QString>
#include <QVariant>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

class QWidget;
class TJovDesktopAlertWindow;

constexpr UINT WM_KIB_DESKTOP_ALERT = 3352;
constexpr UINT WM_KIB_MAIN_MICROBLOG_SHOW_TAB = 3369;
constexpr UINT WM_KIB_MAIN_MICROBLOG_ALERT_SHOW = 3374;
constexpr UINT WM_KIB_MAIN_BLOGPOST_ALERT_SHOW = 3419;
constexpr UINT WM_KIB_MAIN_SHOW_OUTBOX = 3453;

struct TJovAlertStatusRec {
    bool Success = true;
    uint8_t Code = 0;  // 4 cancelled; 100 the yellow colours
    QString Message;
    QString Details;
};

struct TJovAlertBlogItemRec {
    int32_t AccountId = 0;
    QString EntryTitle;
    int32_t BlogId = 0;
    QString BlogName;
    QString Link;
};

struct TJovAlertCommentCountRec {
    int32_t AccountId = 0;
    QString AccountName;
    int32_t BlogId = 0;
    QString BlogName;
    int32_t Count = 0;
    uint8_t CommentState = 0;  // 1 approved, 2 pending, 3 spam, 4 trash
};

struct TJovAlertCommentRec {
    int32_t AccountId = 0;
    QString AccountName;
    int32_t BlogId = 0;
    QString BlogName;
    QString Title;
    int32_t CommentId = 0;
    QString CommentText;
    QString Link;
    QString Author;
    uint8_t CommentState = 0;
    uint8_t OpenInProgram = 0;
};

struct TJovAlertMicroBlogItemRec {
    int32_t AccountId = 0;
    QString AccountName;
    QString Link;
    QString StatusLink;
};

struct TJovAlertMicroBlogUpdatesRec {
    int32_t AccountId = 0;
    QString AccountName;
    int32_t Count = 0;
    uint8_t UpdateKind = 0;  // 1 updates, 2 replies, 3 direct messages, 4 own message
};

struct TJovAlertMicroBlogUpdateRec {
    int32_t Value1 = 0;
    int32_t Value2 = 0;
    QString NoteKey;
    int32_t NoteId = 0;
    QString Text;
    QString Message;
    QString AlternativeHeader;
    QString Header;
    QByteArray Picture;
};

struct TJovAlertFriendsRec {
    int32_t AccountId = 0;
    QString AccountName;
    int32_t Value = 0;
    int32_t Count = 0;
    uint8_t FriendKind = 0;  // 2 following, 3 followers
};

struct TJovAlertFriendRec {
    int32_t AccountId = 0;
    QString AccountName;
    int32_t Value = 0;
    uint8_t FriendKind = 0;
    QString FriendName;
    QByteArray FriendPicture;
};

struct TJovAlertServiceRec {
    uint8_t OwnAlert = 0;
    int32_t PictureIndex = -1;
    QByteArray Picture;
    QString Title;
    QString Link;
    int32_t Value = 0;
    QString Message;
    int32_t ColorFrom = -1;  // BGR; -1 default
    int32_t ColorTo = -1;
    int32_t Width = -1;
};

struct TJovAlertPhotoRec {
    int32_t Value1 = 0;
    QString PhotoName;
    int32_t Value2 = 0;
    QString AlbumName;
    int32_t Value3 = 0;
    QString Link;
};

struct TJovAlertScheduledBatchRec {
    uint8_t BatchKind = 0;  // 0 blog, 1 micro-blog
    int32_t Count = 0;
};

struct TJovAlertInfoRec {
    uint8_t AlertKind = 0;
    uint8_t Position = 0;  // 0 bottom right, stacked; 1 bottom left
    TJovAlertStatusRec Status;
    TJovAlertBlogItemRec BlogItem;
    TJovAlertCommentCountRec CommentCount;
    TJovAlertCommentRec Comment;
    TJovAlertMicroBlogItemRec MicroBlogItem;
    TJovAlertMicroBlogUpdatesRec MicroBlogUpdates;
    TJovAlertMicroBlogUpdateRec MicroBlogUpdate;
    TJovAlertFriendsRec Friends;
    TJovAlertFriendRec Friend;
    TJovAlertServiceRec ServiceAlert;
    QVariant SenderData;  // the sender's own
    TJovAlertPhotoRec Photo;
    TJovAlertScheduledBatchRec ScheduledBatch;
    QDateTime At;  // when it happened; the alert's showing when not given
};

// Pictures of an alert: image Index of the 32 or 50 pixel list, or a stream.
enum class TJovAlertPictureList : uint8_t { None, Png32, Png50, Stream };

// What one alert shows, derived from its record.
struct TJovAlertContent {
    QString Header;
    QString Message;
    TJovAlertPictureList PictureList = TJovAlertPictureList::None;
    int32_t PictureIndex = -1;
    QByteArray Picture;
    int32_t DisplayMs = 3000;
    uint32_t ColorFrom = 0xFFFFFF;  // BGR
    uint32_t ColorTo = 0xFFFFFF;
    int32_t Width = 330;
    int32_t PresetHeight = -1;  // set before the layout; -1 none
};

// Raises for friend kinds other than 2 and 3 on kinds 11 and 12.
[[nodiscard]] TJovAlertContent BuildAlertContent(const TJovAlertInfoRec& info);
// The memo and title of the details window for a failed alert.
void AlertDetailsText(const TJovAlertInfoRec& info, QString& title, QString& memo);

// Arranges alerts in a work area: 0 top left, 1 top right, 2 bottom left,
// 3 bottom right (columns wrap to the left when full).
enum class TJebAlertStackPosition : uint8_t { TopLeft, TopRight, BottomLeft, BottomRight };

class TJebAlertStack {
public:
    explicit TJebAlertStack(TJebAlertStackPosition position = TJebAlertStackPosition::BottomRight)
        : position_(position) {}

    [[nodiscard]] TJebAlertStackPosition Position() const { return position_; }
    void Add(TJovDesktopAlertWindow* alert);
    void Remove(TJovDesktopAlertWindow* alert);
    [[nodiscard]] const std::vector<TJovDesktopAlertWindow*>& Alerts() const { return alerts_; }
    // Moves the visible alerts of the stack into place.
    void UpdatePositions();

    [[nodiscard]] static std::vector<QRect> Arrange(TJebAlertStackPosition position,
                                                    const QRect& workArea,
                                                    const std::vector<QSize>& sizes);

private:
    TJebAlertStackPosition position_;
    std::vector<TJovDesktopAlertWindow*> alerts_;
};

struct TJovAlertWindowInfo {
    int32_t Identifier = 0;
    uint8_t Flag = 1;
    TJovDesktopAlertWindow* Alert = nullptr;  // owned by the module
    TJovAlertInfoRec Info;
};

// What a click does beyond the module; each area fills its part.
struct TJovDesktopAlertActions {
    // The browser; only http and https addresses reach it.
    std::function<void(const QString& url)> ShellOpen;
    std::function<HWND()> MainMessageWindow;
    std::function<void(const QString& noteKey, int32_t noteId)> OpenNote;
    std::function<void()> RunWebDiarySignUp;
    std::function<void(int mode)> RunBlogAccountWizard;
    // The details window; true when the user chose Retry.
    std::function<bool(const TJovAlertInfoRec& info)> LoadAlert;
    // Pictures of the images module by list and index.
    std::function<QByteArray(TJovAlertPictureList list, int32_t index)> Picture;
};

// The address shown when an alert has no link of its own.
[[nodiscard]] QString MakerWebSite();

class TdmDesktopAlert {
public:
    TdmDesktopAlert();
    ~TdmDesktopAlert();
    TdmDesktopAlert(const TdmDesktopAlert&) = delete;
    TdmDesktopAlert& operator=(const TdmDesktopAlert&) = delete;

    TJovDesktopAlertActions Actions;
    std::function<void(const TJovAlertInfoRec* info)> OnRetry;

    // The identifier of the new alert, 0 when nothing was shown.
    int32_t ShowAlert(const TJovAlertInfoRec& info);
    void CloseAll();
    [[nodiscard]] bool FindAlert(int32_t identifier, TJovAlertWindowInfo& info) const;
    void GetAlertLink(int32_t identifier, QString& link) const;

    // A click on an alert's message.
    void AlertMessageClick(int32_t identifier);
    [[nodiscard]] TJovDesktopAlertWindow* AlertWindow(int32_t identifier) const;
    [[nodiscard]] int Count() const;
    [[nodiscard]] TJebAlertStack& Stack() { return stack_; }

private:
    void AlertClosed(int32_t identifier);
    void OpenAddress(const QString& url) const;
    void RunLink(const QString& link) const;
    void PostToMain(UINT msg, WPARAM wParam, LPARAM lParam) const;

    mutable std::recursive_mutex lock_;
    std::vector<std::unique_ptr<TJovAlertWindowInfo>> infos_;
    int32_t counter_ = 0;
    TJebAlertStack stack_;
};
