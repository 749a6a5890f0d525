#pragma once

// Notes and the micro-blog posts kept with them, as the notes store and the
// network task manager exchange them.

#include "DateTime.h"
#include "LannixArticleIntf.h"
#include "LannixPhotoIntf.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <cstdint>

// A user part of a post. AccountId and ServiceProvider name the account the
// post was read through; Id is the store's known user (0: none).
struct TVeyMicroBlogPostUserRec {
    int32_t Id = 0;
    QString UserId;
    QString UserName;
    QString DisplayName;
    QString PictureURL;
    QByteArray Picture;
    int32_t AccountId = 0;
    int32_t ServiceProvider = 0;
};

struct TVeyMicroBlogPostRetweetRec {
    QString ServerId;
    QString Text;
    QString Html;
    TDateTime PostTime = NoDateTime;
    bool Favourite = false;
    QString SourceName;
    QString SourceLink;
    TVeyMicroBlogPostUserRec User;
};

// Category: 2 own, 3 involving the account, 4 direct message, 6-8 other
// users, 9 a comment on another user's status.
struct TVeyMicroBlogPostRec {
    int32_t PostId = 0;  // the store's; 0 for a new post
    QString ServerId;
    int32_t NoteId = 0;
    int32_t AccountId = 0;
    int32_t ServiceProvider = 0;
    uint8_t Category = 0;
    QString Text;
    QString Html;
    TDateTime PostTime = NoDateTime;
    TVeyMicroBlogPostUserRec User;        // the sender
    TVeyMicroBlogPostUserRec SecondUser;  // the receiver; Id 0 is none
    QString ReplyToUserId;
    QString ReplyToUserName;
    QString ReplyToStatusId;
    bool Favourite = false;
    QString SourceName;
    QString SourceLink;
    uint8_t PostStatus = 0;
    bool HasRetweet = false;
    TVeyMicroBlogPostRetweetRec Retweet;
};
using TVeyMicroBlogPostArray = QList<TVeyMicroBlogPostRec>;

// Priority 1 is important. Posts: a note read from a message list carries
// exactly one.
struct TJovNoteInfoRec {
    int32_t NoteId = 0;
    QString Title;
    QString Content;
    uint8_t Priority = 0;
    bool OwnNote = false;
    TDateTime DateTimeModified = NoDateTime;
    TVeyTagInfoArray Tags;
    TVeyMicroBlogPostArray Posts;
    // The photos attached to the note (resource type 3 each).
    TKibResourceInfoArray Pictures;
};
using TJovNoteInfoArray = QList<TJovNoteInfoRec>;

// The five message totals of one counter row.
struct TJovPostStatisticsRec {
    int32_t AllFriends = 0;
    int32_t Replies = 0;
    int32_t DirectMessages = 0;
    int32_t MyMessages = 0;
    int32_t Timeline = 0;
};

// What a merging insert did: Added is false when the post was already
// stored; NewPostTarget when the author was not known to the store yet.
struct TJovNoteInsertResultRec {
    bool Added = false;
    bool NewPostTarget = false;
    int32_t NoteId = 0;
    int32_t PostId = 0;
};

// New posts counted per key: an account (KeyKind 0) or a user (1).
struct TKibMicroblogAccountPostStatisticRec {
    QString Key;
    uint8_t KeyKind = 0;
    int32_t Own = 0;       // kind 2
    int32_t Replies = 0;   // kinds 3 and 9
    int32_t Direct = 0;    // kind 4
    int32_t Updates = 0;   // kinds 6 to 8
    int32_t Comments = 0;  // kind 10
    int32_t Total = 0;
};
using TKibMicroblogAccountPostStatisticArray = QList<TKibMicroblogAccountPostStatisticRec>;

// A micro-blog account as the store keeps it. DisplayOptions bit 0x20 shows
// a forward's own text, bit 0x02 adds the forwarded text below it.
struct TVeyMicroBlogAccountRec {
    int32_t AccountId = 0;
    QString AccountName;
    int32_t ServiceProvider = 0;
    QString AccountUserId;
    QString Username;
    QString DisplayName;
    QString Password;
    QString Token;
    QString TokenSecret;
    QString AppKey;
    QString PrivateKey;
    QString Homepage;
    int32_t DisplayOptions = 0;
    // The profile as the service reported it at verification.
    QString Location;
    QString AboutMe;
    QString PictureURL;
    bool ProtectUpdate = false;
    int32_t FollowerCount = 0;
    QByteArray Picture;    // 50 x 50
    QByteArray Picture16;  // 16 x 16
};
using TVeyMicroBlogAccountArray = QList<TVeyMicroBlogAccountRec>;

// A micro-blog user the store knows, found by id (KeyKind 0), screen name
// (1) or name (2).
struct TVeyMicroBlogFriendInfoRec {
    bool Found = false;
    int32_t FriendId = 0;
    QString UserId;
    QString UserName;
    QString DisplayName;
    QString Location;
    QString AboutMe;
    QString Homepage;
    QString PictureURL;
    int32_t ServiceProvider = 0;
    // Where it is read for an account: the account, its focus kinds and the
    // picture.
    int32_t AccountId = 0;
    uint8_t FocusKinds = 0;
    QByteArray Picture;
    // Whether the person protects their updates, and when the store met them.
    bool ProtectUpdate = false;
    TDateTime DateTimeCreated = NoDateTime;
    // Read with a list of the account's people: the account follows them.
    bool Following = false;
};
using TVeyMicroBlogFriendInfoArray = QList<TVeyMicroBlogFriendInfoRec>;
