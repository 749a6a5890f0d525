// The schedule's comment downloads and alert counts turned into desktop
// alerts and view refreshes. Both callbacks run on the blog manager's
// thread and send every message synchronously, so what lives on their stack
// stays valid for the UI handlers.

#include "KibRoTaskManager_p.h"
#include "KibRoTaskMessages.h"

#include "JebGlimmora.h"
#include "JovDesktopAlert.h"
#include "JovFileDataUtils.h"
#include "KibRoTaskBlogList.h"

#include <QBuffer>
#include <array>

namespace {

// Comment states of a downloaded comment.
constexpr uint8_t kStatusApproved = 1;
// The order of these values matters: status - 1 indexes the groups of a download, and the
// comparison with kStatusPending picks the states that may get an alert per comment.
constexpr uint8_t kStatusPending = 2;
constexpr uint8_t kStatusSpam = 3;
constexpr uint8_t kStatusTrash = 4;

// What the blog manager writes into a comment of a scheduled download: the
// outcome of storing it (first value) and its stored id (second value).
constexpr int32_t kSavedNew = 10;
constexpr int32_t kSavedNewReply = 11;
// Such a comment isn't counted as new but can still appear in an alert, under a fixed title and
// with OpenInProgram off.
constexpr int32_t kSavedPostUnknown = 8;

constexpr uint8_t kTaskTypeScheduledDownload = 72;
constexpr int kAlertTextLength = 200;

template <class Rec>
WPARAM Address(Rec& record) {
    return reinterpret_cast<WPARAM>(&record);
}

QString NodeName(TdmRoTaskManager& m, int32_t id) {
    QString name;
    (void)SendMessage(m.Handle(), WM_KIB_GET_BLOG_NODE_NAME, static_cast<WPARAM>(id),
                      reinterpret_cast<LPARAM>(&name));
    return name;
}

void SendAlert(TdmRoTaskManager& m, TJovAlertInfoRec& alert) {
    (void)SendMessage(m.Handle(), WM_KIB_DESKTOP_ALERT, Address(alert), 0);
}

// Common start for kind 18 (a count per state), 19 (a single comment) and 14 (a service alert);
// the caller fills the part that belongs to the kind.
TJovAlertInfoRec CommentAlert(uint8_t kind) {
    TJovAlertInfoRec alert;
    alert.AlertKind = kind;
    alert.Position = 0;
    alert.Status.Success = true;
    return alert;
}

struct TNames {
    QString Account;
    QString Blog;
};

void SendSummary(TdmRoTaskManager& m, const TKibGetCommentsCompleteRec& r, const TNames& names,
                 int32_t count, uint8_t status) {
    TJovAlertInfoRec alert = CommentAlert(18);
    alert.CommentCount = {r.AccountID, names.Account, r.BlogID, names.Blog, count, status};
    SendAlert(m, alert);
}

// The unknown-post result is tested first, so no title is looked up for a post the store lacks.
// Trimming serves the test only: a title of blanks becomes (Untitled), while others keep their
// outer spaces.
QString PostTitleOf(TdmRoTaskManager& m, const TKibCommentInfoRec& comment) {
    if (comment.Value1 == kSavedPostUnknown)
        return QStringLiteral("Post for comment does not exist in database");
    const QString title = m.PostTitleReader ? m.PostTitleReader(comment.Text5) : QString();
    return title.trimmed().isEmpty() ? QStringLiteral("(Untitled)") : title;
}

// Shortens the texts in place, which touches the copies in the caller's group and not the
// downloaded record. 200 characters stay as they are; 201 become 200 plus three dots.
void SendEach(TdmRoTaskManager& m, const TKibGetCommentsCompleteRec& r, const TNames& names,
              QList<TKibCommentInfoRec>& group) {
    for (TKibCommentInfoRec& comment : group) {
        if (comment.Text2.size() > kAlertTextLength)
            comment.Text2 = comment.Text2.left(kAlertTextLength) + QStringLiteral("...");
        TJovAlertInfoRec alert = CommentAlert(19);
        TJovAlertCommentRec& c = alert.Comment;
        c.AccountId = r.AccountID;
        c.AccountName = names.Account;
        c.BlogId = r.BlogID;
        c.BlogName = names.Blog;
        c.Title = PostTitleOf(m, comment);
        c.CommentId = comment.Value2;
        c.Author = comment.Text4;
        c.CommentText = comment.Text2;
        c.Link = comment.Text3;
        c.CommentState = comment.Status;
        c.OpenInProgram = comment.Value1 != kSavedPostUnknown ? 1 : 0;
        SendAlert(m, alert);
    }
}

// Mode 0 sends no alerts, 1 sends summaries only, and any other value allows single alerts for
// groups of up to Maximum. When no source supplies options, 2 and 3 stand.
struct TCommentAlertOptions {
    int32_t Mode = 2;
    int32_t Maximum = 3;
};

TCommentAlertOptions ReadCommentAlertOptions(const TdmRoTaskManager& m) {
    TCommentAlertOptions options;
    // The callback, when set, wins over the application's options, which are then not read.
    if (m.CommentAlertOptions) {
        options.Mode = m.CommentAlertOptions(options.Maximum);
        return options;
    }
    const TJebGlimmora* controller = JebGlimmora();
    if (controller && controller->AppOptions())
        options.Mode = controller->AppOptions()->GetIncomingBlogCommentAlert(options.Maximum);
    return options;
}

}  // namespace

// Comments downloaded by the schedule: alerts by the user's options, then
// the new counts for the blog-post views.
void LibGetCommentsComplete(TdmRoTaskManager& m, const TKibGetCommentsCompleteRec& record) {
    if (record.Header.TaskType != kTaskTypeScheduledDownload || !record.Header.Status.Success ||
        record.Comments.isEmpty())
        return;
    // Approved, pending, spam, trash.
    std::array<QList<TKibCommentInfoRec>, 4> groups;
    TKibCommentSyncRec sync;
    sync.BlogId = record.BlogID;
    for (const TKibCommentInfoRec& comment : record.Comments) {
        // Also guards the index below: status 0 would give -1, and 5 would give 4, past the last
        // of the four groups.
        if (comment.Status < kStatusApproved || comment.Status > kStatusTrash)
            continue;
        groups[comment.Status - 1].append(comment);
        // Freshness affects the counts for the views, not the alerts: a comment stored earlier is
        // already in its group by now. New trash enters no count.
        const bool fresh = comment.Value1 == kSavedNew || comment.Value1 == kSavedNewReply;
        if (!fresh)
            continue;
        if (comment.Status == kStatusApproved)
            ++sync.NewApproved;
        else if (comment.Status == kStatusPending)
            ++sync.NewPending;
        else if (comment.Status == kStatusSpam)
            ++sync.NewSpam;
    }
    const TCommentAlertOptions options = ReadCommentAlertOptions(m);
    // Mode 0 saves the name lookups too, but the counts still go to the views after this block.
    if (options.Mode != 0) {
        const TNames names{NodeName(m, record.AccountID), NodeName(m, record.BlogID)};
        for (uint8_t status = kStatusApproved; status <= kStatusTrash; ++status) {
            QList<TKibCommentInfoRec>& group = groups[status - 1];
            if (group.isEmpty())
                continue;
            // With Maximum 3, three pending comments give three alerts and four give one summary
            // with count 4. Spam and trash get a summary whatever their number.
            const bool individual =
                status <= kStatusPending && options.Mode != 1 && group.size() <= options.Maximum;
            if (individual)
                SendEach(m, record, names, group);
            else
                SendSummary(m, record, names, static_cast<int32_t>(group.size()), status);
        }
    }
    (void)SendMessage(m.Handle(), WM_KIB_GET_COMMENTS_COMPLETE, Address(sync), 0);
}

// The parameter holds the address of a TKibCommentSyncRec; the record is copied before the
// callback runs, which then works on the copy.
void TdmRoTaskManager::RefreshCommentViews(WPARAM notification) {
    if (!notification || !OnCommentSync)
        return;
    const TKibCommentSyncRec sync = *reinterpret_cast<const TKibCommentSyncRec*>(notification);
    OnCommentSync(sync);
}

// The alert counts of a hosted account: one alert for the count, one per
// item, and the count for the main window when it is the main account.
void LibGetAlertCountComplete(TdmRoTaskManager& m, const TVeyGetAlertCountCompleteRec& record) {
    // A message alone is enough: count 0 with a text still sends an alert, while count 0 with a
    // blank message sends none and leaves just the items.
    const bool hasCount = record.AlertCount > 0 || !record.Message.trimmed().isEmpty();
    if (!hasCount && record.MoreAlerts.isEmpty())
        return;
    // Asked after the early return, so an empty result costs no round trip to the window.
    const TKibAlertAccount account = ReadAlertAccount(m.Handle(), record.AccountID);
    TJovAlertInfoRec alert = CommentAlert(14);
    TJovAlertServiceRec& s = alert.ServiceAlert;
    s.OwnAlert = (record.AccountID == 1 || record.AccountID == -1) ? 1 : 0;
    s.PictureIndex = account.AlertIconIndex;
    s.Title = account.Name;
    if (hasCount) {
        alert.Position = 0;
        s.Value = record.AlertCount;
        s.ColorFrom = s.ColorTo = s.Width = -1;
        s.Link = record.Link;
        s.Message = record.Message;
        SendAlert(m, alert);
        if (s.OwnAlert) {
            TVeySNSAlertInfoRec sns;
            sns.MainAccount = true;
            sns.AlertIconIndex = s.PictureIndex;
            sns.AccountName = s.Title;
            sns.Text2 = s.Link;
            sns.Count = s.Value;
            sns.Text1 = s.Message;
            sns.Value1 = sns.Value2 = sns.Value3 = -1;
            (void)SendMessage(m.Handle(), WM_KIB_ALERT_COUNT_COMPLETE, Address(sns), 0);
        }
    }
    // One alert record serves all items, so a field not set again carries over. With Byte2 values
    // 7, 0, 7 the kinds are 14, 15, 15, the 14 being left from the record's start.
    for (const TKibMoreAlertInfoRec& item : record.MoreAlerts) {
        // An item of another kind or flag keeps what the last alert had.
        if (item.Byte2 == 255)
            alert.AlertKind = 17;
        else if (item.Byte2 == 0)
            alert.AlertKind = 15;
        else if (item.Byte2 == 1)
            alert.AlertKind = 16;
        if (item.Byte1 <= 1)
            alert.Position = item.Byte1;
        // Cleared for each item, or one without an icon would show the picture of the item before
        // it.
        s.Picture.clear();
        if (item.Byte2 == 255 && item.Icon)
            s.Picture = item.Icon->data();
        // Drops the count that the first alert may have left in the shared record.
        s.Value = 0;
        s.ColorFrom = item.Value1;
        s.ColorTo = item.Value2;
        s.Width = item.Value3;
        s.Link = item.Text2;
        s.Message = item.Text1;
        SendAlert(m, alert);
    }
    s.Picture.clear();
}
