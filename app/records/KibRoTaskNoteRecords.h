#pragma once

// What the network task manager hands the windows of status imports,
// publications, photos and post imports.

#include "DateTime.h"
#include "IKibRoTaskError.h"
#include "JovNoteRecords.h"
#include "KibWizardAlertDetails.h"
#include "LannixOnlineStorageIntf.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>

// A status to publish from its note. Kind: 0 a status, 1 a retweet of
// StatusId, 2 a reply to ReplyServerPostId of the user ReceiverUserId, 3 a
// private message to ReceiverUserId; at once, or at ScheduleTime.
struct TVeyRoTaskPublisMicroBlogStatusRec {
    uint8_t Kind = 0;
    TJovNoteInfoRec Note;
    int32_t AccountId = 0;
    QString ReceiverUserId;
    QString ReplyUserName;
    QString ReplyDisplayName;
    QString ReplyServerPostId;
    uint8_t ReplyPostType = 0;
    QString ReplyToPostId;
    QString StatusId;
    TDateTime ScheduleTime = NoDateTime;
    // The text is over the account's limit on a service that takes pictures:
    // unless the user chose to publish as text, the whole text goes as a
    // picture and PictureCaption, which fits the limit, as the status.
    bool AsPicture = false;
    QString PictureCaption;
};
// The content kind of a note's text picture (the article kinds are 0, 1, 50
// and 51): the text alone is laid out, no article is rendered.
inline constexpr uint8_t kKibNoteTextContentKind = 100;
using TVeyRoTaskPublisMicroBlogStatusArray = QList<TVeyRoTaskPublisMicroBlogStatusRec>;

// One new message of a status import, for its alert.
struct TVeyMicroBlogNewMessageRec {
    int32_t NoteId = 0;
    int32_t PostId = 0;
    QString ServerId;
    QString Text;
    QString AuthorId;
    QString UserName;
    QString DisplayName;
    bool Own = false;  // the account's own message
};

// Alert groups: 1 updates, 2 replies, 3 direct messages, 4 own messages.
struct TVeyMicroBlogNewMessageGroupRec {
    uint8_t Group = 0;
    QList<TVeyMicroBlogNewMessageRec> Messages;
};

// The result of a status import. Skipped counts the statuses that could
// not be imported.
struct TVeyMicroBlogBackupMessageResultRec {
    TKibTaskStatusInfoRec Status;
    int32_t AccountId = 0;
    QString AccountName;
    uint8_t Category = 0;
    int32_t NewMessages = 0;
    QList<TVeyMicroBlogNewMessageGroupRec> Groups;
    bool Scheduled = false;  // started by the manager's own schedule
    int32_t Skipped = 0;
    int32_t TaskId = 0;
};

// Message 3370: the count of a user group of an account (2 following, 3
// followers), with an alert when Alert is set.
struct TJovAlertMicorBlogFriendGroupInfoRec {
    int32_t AccountId = 0;
    QString AccountName;
    uint8_t FriendKind = 0;
    int32_t Count = 0;
    bool Alert = false;
};

// A micro-blog job row as the job list hands it over. Status 3 succeeded,
// 2 failed; Quiet suppresses the alert and the statistics.
struct TKibMicroBlogJobRec {
    int32_t JobId = 0;
    int32_t SourceId = 0;     // the note
    int32_t TargetId = 0;     // the account
    int32_t ReferenceId = 0;  // the post
    uint8_t Status = 0;
    bool Quiet = false;
    TKibErrorInfoRec ErrorInfo;
};

// One limit of a post import: choice 0 none, 1 all, 2 Count items.
struct TKibRoTaskImportLimitRec {
    uint8_t Choice = 0;
    int32_t Count = 0;
};

struct TVeyNMSelectedBlogListInfoRec {
    int32_t BlogId = 0;
    int32_t SecondId = 0;
};

// The import wizard's order: its options, limits and blogs.
struct TVeyNMImportBlogInputRec {
    uint8_t Option1 = 0;
    uint8_t Option2 = 0;
    uint8_t Option3 = 0;
    uint8_t Option4 = 0;
    uint8_t Option5 = 0;  // publish again
    uint8_t Option6 = 0;
    TKibRoTaskImportLimitRec Posts;
    TKibRoTaskImportLimitRec Comments;
    TKibRoTaskImportLimitRec Pages;
    QList<TVeyNMSelectedBlogListInfoRec> Blogs;
};

struct TKibRoTaskAddWebAlbumRec {
    int32_t AccountId = 0;  // the online-storage account
    QString Name;
    QString Description;
};

struct TVeyRoTaskSelectedAlbumRec {
    int32_t AlbumId = 0;
    QString Text;
    uint8_t AlbumKind = 0;
};

struct TVeyRoTaskDeletePhotoRec {
    int32_t PhotoId = 0;
    int32_t Value = 0;
    TVeyRoTaskSelectedAlbumRec Album;
};
using TVeyRoTaskDeletePhotoArray = QList<TVeyRoTaskDeletePhotoRec>;

// Result 0 success, 1 failure, 2 cancelled.
struct TVeyRoTaskResultRec {
    uint8_t Result = 0;
    QString Message;
};

struct TVeyRoTaskPhotoUserInfoRec {
    QString Text1;
    QString Text2;
    QString Text3;
    QString Text4;
    QString Text5;
};

struct TVeyRoTaskAccountAuthorizeCompleteRec {
    TVeyRoTaskResultRec Result;
    TVeyRoTaskPhotoUserInfoRec UserInfo;
};

struct TVeyRoTaskGetFTPDirCompeleteRec {
    TKibTaskStatusInfoRec Status;
    QString FolderPath;
    QStringList Folders;
};

// Sent to the main window after a photo left its online storage.
struct TVeyRoTaskAlbumRowRec {
    int32_t PhotoId = 0;
    int32_t StorageId = 0;
    uint8_t StorageKind = 0;
};

// The albums and groups of a photo-service account (message 3397).
// OwnAlbum: one of the albums is the program's own.
struct TVeyRoTaskGetAlbumCompleteRec {
    TKibTaskStatusInfoRec Status;
    int32_t AccountId = 0;
    bool OwnAlbum = false;
    QList<TVeyPhotoServiceAlbumRec> Albums;
    QStringList Groups;
    // The groups with their service ids, as the store keeps them.
    QList<TVeyPhotoServiceGroupRec> GroupRecords;
};

// The program's web album as created and stored (message 3439).
struct TKibRoTaskAddWebAlbumCompleteInfoRec {
    TKibTaskStatusInfoRec Status;
    TVeyPhotoServiceAlbumRec Album;
};

// A micro-blog user as the friend and account windows receive it: the
// library's user, its two thumbnails (50 and 16 pixels) and its relation
// (2 own profile, 4 followed, 8 follower).
struct TKibRoTaskMicroBlogUserRec {
    int32_t AccountId = 0;
    int32_t ServiceType = 0;
    QString UserId;
    QString ScreenName;
    QString DisplayName;
    QString Location;
    QString Description;
    QString Homepage;
    bool Protected = false;
    int32_t FollowersCount = 0;
    int32_t FriendsCount = 0;
    int32_t StatusesCount = 0;
    QByteArray Picture50;
    QByteArray Picture16;
    uint8_t Relation = 0;
};
