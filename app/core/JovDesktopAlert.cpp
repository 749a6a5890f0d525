#include "JovDesktopAlert.h"

#include "Exception.h"
#include "JebGlimmora.h"
#include "JovDesktopAlertWindow.h"
#include "KibShellPolicy.h"
#include "KibWizardAlertDetails.h"

#include <QApplication>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <QStyle>
#include <QUrl>

namespace {

const QString kCrLf = QStringLiteral("\r\n");
const QString kFailed = QStringLiteral("Failed");
const QString kSuccessful = QStringLiteral("Successful");
const QString kUnhandled = QStringLiteral("Unhandled Error");
const QString kPostPattern = QStringLiteral("Entry Title: %1\r\nWeb Diary Name: %2\r\nStatus: %3");
const QString kPhotoPattern = QStringLiteral("Photo Name: %1\r\nAlbum Name: %2\r\nStatus: %3");
const QString kAccountPattern = QStringLiteral("Account Name: %1\r\nStatus: %2");
const QString kTotalPattern = QStringLiteral("Account Name: %1\r\nTotal: %2");

QString OrUnhandled(const QString& text) {
    return text.isEmpty() ? kUnhandled : text;
}

QString StatusWord(const TJovAlertInfoRec& info) {
    return info.Status.Success ? kSuccessful : kFailed;
}

// The kind's pattern filled in; the failure form adds the message line.
QString StatusText(const TJovAlertInfoRec& info, const QString& filled) {
    if (info.Status.Success)
        return filled;
    return filled + kCrLf +
           QStringLiteral("Message: %1\r\n\r\n[Click for details]")
               .arg(OrUnhandled(info.Status.Message));
}

// The filled pattern of kinds 0-7, or empty for other kinds.
QString KindPattern(const TJovAlertInfoRec& info, const QString& status) {
    switch (info.AlertKind) {
        case 0:
        case 1:
        case 2:
            return kPostPattern.arg(info.BlogItem.EntryTitle, info.BlogItem.BlogName, status);
        case 3:
        case 4:
        case 5:
            return kPhotoPattern.arg(info.Photo.PhotoName, info.Photo.AlbumName, status);
        case 6:
        case 7:
            return kAccountPattern.arg(info.MicroBlogItem.AccountName, status);
        default:
            return QString();
    }
}

QString KindHeader(uint8_t kind) {
    switch (kind) {
        case 0:
            return QStringLiteral("Post Publishing");
        case 1:
            return QStringLiteral("Post Update");
        case 2:
            return QStringLiteral("Post Deletion");
        case 3:
            return QStringLiteral("Photo Sharing");
        case 4:
            return QStringLiteral("Photo Update");
        case 5:
            return QStringLiteral("Photo Deletion");
        case 6:
            return QStringLiteral("Microblog Message Update");
        case 7:
            return QStringLiteral("Microblog Message Deletion");
        case 24:
            return QStringLiteral("My Mirrowen Account Verification Failure");
        default:
            return QString();
    }
}

int PostPicture(const TJovAlertInfoRec& info) {
    const bool ok = info.Status.Success;
    switch (info.AlertKind) {
        case 0:
        case 1:
            return ok ? 79 : (info.Status.Code == 4 ? 107 : 25);
        case 2:
            return ok ? 81 : 27;
        case 3:
        case 4:
            return 17;
        case 5:
            return ok ? 24 : 26;
        case 6:
            return ok ? 14 : 28;
        case 7:
            return ok ? 35 : 44;
        default:
            return -1;
    }
}

void Use(TJovAlertContent& c, TJovAlertPictureList list, int index) {
    c.PictureList = list;
    c.PictureIndex = index;
}

void UseStreamOr(TJovAlertContent& c, const QByteArray& picture, int index50) {
    if (!picture.isEmpty()) {
        c.PictureList = TJovAlertPictureList::Stream;
        c.Picture = picture;
        return;
    }
    Use(c, TJovAlertPictureList::Png50, index50);
}

void White(TJovAlertContent& c) {
    c.ColorFrom = 0xFFFFFF;
    c.ColorTo = 0xFFFFFF;
}

void StatusColors(const TJovAlertInfoRec& info, TJovAlertContent& c) {
    if (info.Status.Success) {
        c.ColorFrom = 0xF8EBE1;
        c.ColorTo = 0xFFDBBF;
    } else if (info.Status.Code == 100) {
        c.ColorFrom = 0xC6FFFF;
        c.ColorTo = 0xA8FFFF;
    } else {
        c.ColorFrom = 0xF2EDFE;
        c.ColorTo = 0x7C4BFC;
    }
}

void FriendKindError(uint8_t kind) {
    throw Exception(
        kind == 11
            ? QStringLiteral("jovamodMicroBlogFriendAutoSyncGroupAlert: Invalid Friend Type")
            : QStringLiteral("jovamodMicroBlogFriendAutoSyncIndividualAlert: Invalid Friend Type"));
}

void ServiceContent(const TJovAlertInfoRec& info, TJovAlertContent& c) {
    const TJovAlertServiceRec& s = info.ServiceAlert;
    c.Message = s.Message;
    if (!s.OwnAlert) {
        c.Header = QStringLiteral("%1 Alert").arg(s.Title);
        Use(c, TJovAlertPictureList::Png50, s.PictureIndex == -1 ? 16 : s.PictureIndex);
        c.DisplayMs = 15000;
        c.ColorFrom = 0xD9FFFF;
        c.ColorTo = 0xD9FFFF;
        return;
    }
    c.Header = QStringLiteral("My Pennolo");
    if (info.AlertKind == 16)
        Use(c, TJovAlertPictureList::Png50, 8);
    else if (info.AlertKind == 17)
        UseStreamOr(c, s.Picture, 16);
    else
        Use(c, TJovAlertPictureList::Png50, 16);
    c.DisplayMs = 30000;
    c.ColorFrom = s.ColorFrom == -1 ? 0xFFFFFF : static_cast<uint32_t>(s.ColorFrom);
    c.ColorTo = s.ColorTo == -1 ? 0xFFFFFF : static_cast<uint32_t>(s.ColorTo);
    c.Width = s.Width == -1 ? 330 : s.Width;
}

int CommentStatePicture(uint8_t state) {
    switch (state) {
        case 1:
            return 10;
        case 2:
            return 11;
        case 3:
        case 4:
            return 12;
        default:
            return 9;
    }
}

QColor FromBGR(uint32_t bgr) {
    return QColor(static_cast<int>(bgr & 0xFF), static_cast<int>((bgr >> 8) & 0xFF),
                  static_cast<int>((bgr >> 16) & 0xFF));
}

}  // namespace

TJovAlertContent BuildAlertContent(const TJovAlertInfoRec& info) {
    TJovAlertContent c;
    StatusColors(info, c);
    const bool ok = info.Status.Success;
    const uint8_t kind = info.AlertKind;
    switch (kind) {
        case 0:
        case 1:
        case 2:
        case 3:
        case 4:
        case 5:
        case 6:
        case 7:
            c.Header = KindHeader(kind);
            Use(c, TJovAlertPictureList::Png32, PostPicture(info));
            c.DisplayMs = 3000;
            c.Message = StatusText(info, KindPattern(info, StatusWord(info)));
            c.PresetHeight = ok ? 80 : 100;
            break;
        case 9: {
            const TJovAlertMicroBlogUpdatesRec& u = info.MicroBlogUpdates;
            c.DisplayMs = 10000;
            White(c);
            if (!ok)
                break;
            static const QString kWhat[] = {QString(), QStringLiteral("Updates"),
                                            QStringLiteral("Reply"),
                                            QStringLiteral("Direct Message")};
            static const int kPicture[] = {-1, 18, 3, 1, 2};
            if (u.UpdateKind >= 1 && u.UpdateKind <= 3)
                c.Header = QStringLiteral("New %1").arg(kWhat[u.UpdateKind]);
            else if (u.UpdateKind == 4)
                c.Header = QStringLiteral("Your New Message");
            if (u.UpdateKind >= 1 && u.UpdateKind <= 4)
                Use(c, TJovAlertPictureList::Png50, kPicture[u.UpdateKind]);
            c.Message = kTotalPattern.arg(u.AccountName, QString::number(u.Count));
            c.PresetHeight = 80;
            break;
        }
        case 10: {
            const TJovAlertMicroBlogUpdateRec& u = info.MicroBlogUpdate;
            c.Header = u.Header.isEmpty() ? u.AlternativeHeader : u.Header;
            UseStreamOr(c, u.Picture, 0);
            c.DisplayMs = 10000;
            White(c);
            c.Message = u.Message;
            break;
        }
        case 11: {
            const TJovAlertFriendsRec& f = info.Friends;
            if (f.FriendKind != 2 && f.FriendKind != 3)
                FriendKindError(kind);
            c.DisplayMs = 10000;
            White(c);
            if (!ok)
                break;
            c.Header = f.FriendKind == 2 ? QStringLiteral("Your Following")
                                         : QStringLiteral("Your Follower");
            Use(c, TJovAlertPictureList::Png50, f.FriendKind == 2 ? 18 : 5);
            c.Message = kTotalPattern.arg(f.AccountName, QString::number(f.Count));
            c.PresetHeight = 80;
            break;
        }
        case 12: {
            const TJovAlertFriendRec& f = info.Friend;
            if (f.FriendKind != 2 && f.FriendKind != 3)
                FriendKindError(kind);
            c.Header = f.FriendKind == 2 ? QStringLiteral("Your Following")
                                         : QStringLiteral("Your Follower");
            UseStreamOr(c, f.FriendPicture, 0);
            c.DisplayMs = 10000;
            White(c);
            const QString pattern = QStringLiteral("\"%1\" just started following \"%2\"!");
            c.Message = f.FriendKind == 2 ? pattern.arg(f.AccountName, f.FriendName)
                                          : pattern.arg(f.FriendName, f.AccountName);
            break;
        }
        case 13:
            c.Header = QStringLiteral("Purge Archive");
            c.DisplayMs = 5000;
            if (!ok)
                break;
            Use(c, TJovAlertPictureList::Png32, 108);
            c.Message = kAccountPattern.arg(info.MicroBlogItem.AccountName, kSuccessful);
            c.PresetHeight = 80;
            break;
        case 14:
        case 15:
        case 16:
        case 17:
            ServiceContent(info, c);
            break;
        case 18: {
            const TJovAlertCommentCountRec& n = info.CommentCount;
            c.DisplayMs = 10000;
            White(c);
            if (!ok)
                break;
            static const QString kState[] = {QString(), QStringLiteral("Approved"),
                                             QStringLiteral("Pending"), QStringLiteral("Spam"),
                                             QStringLiteral("Trash")};
            if (n.CommentState >= 1 && n.CommentState <= 4) {
                c.Header = QStringLiteral("%1 New %2 Comments")
                               .arg(QString::number(n.Count), kState[n.CommentState]);
                Use(c, TJovAlertPictureList::Png50, CommentStatePicture(n.CommentState));
            }
            c.Message = QStringLiteral("Web Diary Name: %1\r\nAccount Name: %2")
                            .arg(n.BlogName, n.AccountName);
            c.PresetHeight = 80;
            break;
        }
        case 19: {
            const TJovAlertCommentRec& m = info.Comment;
            c.DisplayMs = 10000;
            White(c);
            if (!ok)
                break;
            c.Header = m.Title;
            Use(c, TJovAlertPictureList::Png50, CommentStatePicture(m.CommentState));
            c.Message =
                QStringLiteral("%1\r\n\r\nAuthor: %2\r\nWeb Diary Name: %3\r\nAccount Name: %4")
                    .arg(m.CommentText, m.Author, m.BlogName, m.AccountName);
            break;
        }
        case 24:
            c.Header = KindHeader(kind);
            Use(c, TJovAlertPictureList::Png50, 13);
            c.DisplayMs = 10000;
            c.Message =
                QStringLiteral("The scheduled tasks will be retried again in the next cycle.");
            break;
        case 25: {
            const bool blog = info.ScheduledBatch.BatchKind == 0;
            c.Header = blog ? QStringLiteral("Blog Scheduled Task")
                            : QStringLiteral("Microblog Scheduled Task");
            Use(c, TJovAlertPictureList::Png50, 13);
            c.DisplayMs = 10000;
            c.Message = (blog ? QStringLiteral("%1 blog publishing scheduled successfully.")
                              : QStringLiteral("%1 microblog publishing scheduled successfully."))
                            .arg(info.ScheduledBatch.Count);
            break;
        }
        case 26:
        case 27:
        case 28: {
            c.Header = kind == 28 ? KindHeader(6) : KindHeader(kind - 26);
            Use(c, TJovAlertPictureList::Png50, 19);
            c.DisplayMs = 10000;
            White(c);
            const QString filled =
                kind == 28
                    ? kAccountPattern.arg(info.MicroBlogItem.AccountName, kFailed)
                    : kPostPattern.arg(info.BlogItem.EntryTitle, info.BlogItem.BlogName, kFailed);
            c.Message = filled + kCrLf +
                        QStringLiteral("Message: %1").arg(OrUnhandled(info.Status.Message));
            c.PresetHeight = 100;
            break;
        }
        default:
            break;
    }
    return c;
}

void AlertDetailsText(const TJovAlertInfoRec& info, QString& title, QString& memo) {
    const uint8_t kind = info.AlertKind;
    title = KindHeader(kind);
    memo.clear();
    if (kind <= 6) {
        memo = KindPattern(info, kFailed) + kCrLf +
               QStringLiteral("Message: %1\r\nDetails: %2")
                   .arg(info.Status.Message, OrUnhandled(info.Status.Details));
    } else if (kind == 24) {
        memo = QStringLiteral("Message: %1").arg(OrUnhandled(info.Status.Details));
    } else if (kind >= 26 && kind <= 28) {
        // A failure whose details are no page: the alert's lines and the details.
        title = BuildAlertContent(info).Header;
        memo = (kind == 28 ? kAccountPattern.arg(info.MicroBlogItem.AccountName, kFailed)
                           : kPostPattern.arg(info.BlogItem.EntryTitle, info.BlogItem.BlogName,
                                              kFailed)) +
               kCrLf +
               QStringLiteral("Message: %1\r\nDetails: %2")
                   .arg(info.Status.Message, OrUnhandled(info.Status.Details));
    } else {
        title = BuildAlertContent(info).Header;
    }
}

QString MakerWebSite() {
    return QStringLiteral("https://www.tesmar-pennolo.example/");
}

// TJebAlertStack

void TJebAlertStack::Add(TJovDesktopAlertWindow* alert) {
    alerts_.push_back(alert);
}

void TJebAlertStack::Remove(TJovDesktopAlertWindow* alert) {
    std::erase(alerts_, alert);
    UpdatePositions();
}

std::vector<QRect> TJebAlertStack::Arrange(TJebAlertStackPosition position, const QRect& area,
                                           const std::vector<QSize>& sizes) {
    std::vector<QRect> rects;
    const int areaRight = area.x() + area.width();
    const int areaBottom = area.y() + area.height();
    int x = 0;
    int y = 0;
    bool first = true;
    for (const QSize& size : sizes) {
        const int w = size.width();
        const int h = size.height();
        switch (position) {
            case TJebAlertStackPosition::TopLeft:
            case TJebAlertStackPosition::TopRight:
                if (first) {
                    x = position == TJebAlertStackPosition::TopLeft ? area.x() : areaRight - w;
                    y = area.y();
                }
                rects.emplace_back(x, y, w, h);
                y += h;
                break;
            case TJebAlertStackPosition::BottomLeft:
                if (first) {
                    x = area.x();
                    y = areaBottom;
                }
                y -= h;
                rects.emplace_back(x, y, w, h);
                break;
            case TJebAlertStackPosition::BottomRight:
                if (first) {
                    x = areaRight - w;
                    y = areaBottom;
                }
                if (!first && y - h < area.y()) {
                    x -= w;
                    y = areaBottom;
                }
                y -= h;
                rects.emplace_back(x, y, w, h);
                break;
        }
        first = false;
    }
    return rects;
}

void TJebAlertStack::UpdatePositions() {
    std::vector<TJovDesktopAlertWindow*> visible;
    std::vector<QSize> sizes;
    for (TJovDesktopAlertWindow* alert : alerts_) {
        if (!alert->isVisible())
            continue;
        visible.push_back(alert);
        sizes.push_back(alert->size());
    }
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen || visible.empty())
        return;
    const std::vector<QRect> rects = Arrange(position_, screen->availableGeometry(), sizes);
    for (size_t i = 0; i < visible.size(); ++i)
        visible[i]->move(rects[i].topLeft());
}

// TdmDesktopAlert

TdmDesktopAlert::TdmDesktopAlert() {
    Actions.ShellOpen = [](const QString& url) { QDesktopServices::openUrl(QUrl(url)); };
    Actions.LoadAlert = ShowAlertDetails;
}

TdmDesktopAlert::~TdmDesktopAlert() {
    CloseAll();
}

int32_t TdmDesktopAlert::ShowAlert(const TJovAlertInfoRec& info) {
    if (JebGlimmora() && JebGlimmora()->IsShuttingDown())
        return 0;
    const TJovAlertContent content = BuildAlertContent(info);

    auto window = std::make_unique<TJovAlertWindowInfo>();
    window->Info = info;
    if (!window->Info.At.isValid())
        window->Info.At = QDateTime::currentDateTime();
    auto* alert = new TJovDesktopAlertWindow();
    window->Alert = alert;
    int32_t id = 0;
    {
        std::lock_guard guard(lock_);
        id = ++counter_;
        window->Identifier = id;
        infos_.push_back(std::move(window));
    }
    alert->setProperty("Tag", id);
    alert->resize(content.Width, content.PresetHeight > 0 ? content.PresetHeight : 80);
    alert->SetColors(FromBGR(content.ColorFrom), FromBGR(content.ColorTo));
    alert->SetHeader(content.Header);
    alert->SetMessage(content.Message);
    alert->SetDisplayTime(content.DisplayMs);

    QPixmap picture;
    if (content.PictureList == TJovAlertPictureList::Stream)
        picture.loadFromData(content.Picture);
    else if (content.PictureList != TJovAlertPictureList::None && Actions.Picture)
        picture.loadFromData(Actions.Picture(content.PictureList, content.PictureIndex));
    const int side = content.PictureList == TJovAlertPictureList::Png32 ? 32 : 50;
    if (picture.isNull() && content.PictureList != TJovAlertPictureList::None) {
        const auto icon =
            info.Status.Success ? QStyle::SP_MessageBoxInformation : QStyle::SP_MessageBoxWarning;
        picture = QApplication::style()->standardIcon(icon).pixmap(side, side);
    }
    if (!picture.isNull() && picture.width() > side)
        picture = picture.scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    alert->SetPicture(picture);
    alert->setProperty("PictureIndex", content.PictureIndex);
    alert->LayOut();

    alert->OnMessageClick = [this, id] { AlertMessageClick(id); };
    alert->OnClose = [this, id] { AlertClosed(id); };
    if (info.Position == 0)
        stack_.Add(alert);
    alert->Execute();
    if (info.Position == 0) {
        stack_.UpdatePositions();
    } else if (QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        const int x = info.Position == 1 ? area.x() : area.x() + area.width() - alert->width();
        alert->move(x, area.y() + area.height() - alert->height());
    }
    return id;
}

void TdmDesktopAlert::AlertClosed(int32_t identifier) {
    std::unique_ptr<TJovAlertWindowInfo> gone;
    {
        std::lock_guard guard(lock_);
        for (auto it = infos_.begin(); it != infos_.end(); ++it) {
            if ((*it)->Identifier == identifier) {
                gone = std::move(*it);
                infos_.erase(it);
                break;
            }
        }
    }
    if (!gone)
        return;
    stack_.Remove(gone->Alert);
    gone->Alert->OnMessageClick = nullptr;
    gone->Alert->OnClose = nullptr;
    gone->Alert->deleteLater();
}

void TdmDesktopAlert::CloseAll() {
    std::vector<TJovDesktopAlertWindow*> alerts;
    {
        std::lock_guard guard(lock_);
        for (const auto& info : infos_)
            alerts.push_back(info->Alert);
    }
    for (TJovDesktopAlertWindow* alert : alerts)
        alert->CloseAlert();
}

bool TdmDesktopAlert::FindAlert(int32_t identifier, TJovAlertWindowInfo& info) const {
    std::lock_guard guard(lock_);
    for (const auto& entry : infos_) {
        if (entry->Identifier == identifier) {
            info = *entry;
            return true;
        }
    }
    return false;
}

TJovDesktopAlertWindow* TdmDesktopAlert::AlertWindow(int32_t identifier) const {
    TJovAlertWindowInfo info;
    return FindAlert(identifier, info) ? info.Alert : nullptr;
}

int TdmDesktopAlert::Count() const {
    std::lock_guard guard(lock_);
    return static_cast<int>(infos_.size());
}

void TdmDesktopAlert::GetAlertLink(int32_t identifier, QString& link) const {
    TJovAlertWindowInfo window;
    if (!FindAlert(identifier, window)) {
        link = MakerWebSite();
        return;
    }
    const TJovAlertInfoRec& info = window.Info;
    switch (info.AlertKind) {
        case 0:
        case 1:
        case 2:
            link = info.BlogItem.Link;
            return;
        case 3:
        case 4:
        case 5:
            link = info.Photo.Link;
            return;
        case 6:
            link = info.MicroBlogItem.StatusLink.trimmed().isEmpty()
                       ? info.MicroBlogItem.Link
                       : info.MicroBlogItem.StatusLink;
            return;
        case 14:
        case 15:
        case 16:
        case 17:
            link = info.ServiceAlert.Link;
            return;
        default:
            link.clear();
    }
}

void TdmDesktopAlert::OpenAddress(const QString& url) const {
    // Addresses come from servers: only web pages go to the browser.
    if (!KibIsWebAddress(url))
        return;
    if (Actions.ShellOpen)
        Actions.ShellOpen(QUrl(url.trimmed(), QUrl::StrictMode).toString());
}

void TdmDesktopAlert::RunLink(const QString& link) const {
    const int at = link.toLower().indexOf(QLatin1String("vey://"));
    if (at < 0) {
        OpenAddress(link);
        return;
    }
    bool number = false;
    const int command = link.mid(at + 6).trimmed().toInt(&number);
    if (!number)
        return;
    if (command == 2 && Actions.RunWebDiarySignUp)
        Actions.RunWebDiarySignUp();
    else if (command == 3 && Actions.RunBlogAccountWizard)
        Actions.RunBlogAccountWizard(7);
}

void TdmDesktopAlert::PostToMain(UINT msg, WPARAM wParam, LPARAM lParam) const {
    const HWND main = Actions.MainMessageWindow ? Actions.MainMessageWindow() : 0;
    if (main)
        SendMessage(main, msg, wParam, lParam);
}

void TdmDesktopAlert::AlertMessageClick(int32_t identifier) {
    TJovAlertWindowInfo window;
    if (!FindAlert(identifier, window)) {
        OpenAddress(MakerWebSite());
        return;
    }
    const TJovAlertInfoRec info = window.Info;
    const auto closeAlert = [this, identifier] {
        if (TJovDesktopAlertWindow* alert = AlertWindow(identifier))
            alert->CloseAlert();
    };
    if (!info.Status.Success) {
        // These kinds may carry a page about the failure; a plain error text
        // is shown in the details window, as for the other kinds.
        if (info.AlertKind >= 26 && info.AlertKind <= 28 && KibIsWebAddress(info.Status.Details)) {
            OpenAddress(info.Status.Details);
            closeAlert();
            return;
        }
        closeAlert();
        const bool retry = Actions.LoadAlert && Actions.LoadAlert(info);
        if (retry && OnRetry)
            OnRetry(&info);
        return;
    }
    const auto wParamOf = [](int32_t value) { return static_cast<WPARAM>(value); };
    switch (info.AlertKind) {
        case 9:
            PostToMain(WM_KIB_MAIN_MICROBLOG_ALERT_SHOW, wParamOf(info.MicroBlogUpdates.AccountId),
                       4);
            break;
        case 10:
            if (Actions.OpenNote)
                Actions.OpenNote(info.MicroBlogUpdate.NoteKey, info.MicroBlogUpdate.NoteId);
            break;
        case 11:
            PostToMain(WM_KIB_MAIN_MICROBLOG_ALERT_SHOW, wParamOf(info.Friends.AccountId), 15);
            break;
        case 13:
            PostToMain(WM_KIB_MAIN_MICROBLOG_ALERT_SHOW, wParamOf(info.MicroBlogItem.AccountId), 5);
            break;
        case 18:
            PostToMain(WM_KIB_MAIN_BLOGPOST_ALERT_SHOW, wParamOf(info.CommentCount.BlogId),
                       info.CommentCount.CommentState);
            break;
        case 19:
            if (info.Comment.OpenInProgram)
                PostToMain(WM_KIB_MAIN_BLOGPOST_ALERT_SHOW, wParamOf(info.Comment.BlogId),
                           info.Comment.CommentState);
            else
                OpenAddress(info.Comment.Link);
            break;
        case 25:
            if (info.ScheduledBatch.BatchKind == 0)
                PostToMain(WM_KIB_MAIN_SHOW_OUTBOX, 0, 2);
            else if (info.ScheduledBatch.BatchKind == 1)
                PostToMain(WM_KIB_MAIN_MICROBLOG_SHOW_TAB, 0, 1);
            break;
        default: {
            QString link;
            GetAlertLink(identifier, link);
            RunLink(link);
            break;
        }
    }
    closeAlert();
}
