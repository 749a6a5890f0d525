/*
 * Carries the arguments and answers of the LiveJournal calls as plain structs with public members,
 * defaults and no checks of their own. A caller fills a request, in which it names the user,
 * password and version again for each call, and the answer is handed back in the matching result
 * struct. Results start out empty, zero or false, so an unfilled one looks like an answer without
 * data. Rows sit in QList aliases declared right after the row type, and the row types for friends
 * and friend groups are shared by several results, so a change to one of them reaches all of
 * those.
 */
#pragma once

// Records of the LiveJournal calls of the XML-RPC blog client. Texts are
// plain; the codes of line endings, select type and security are listed by
// the fields that carry them.

#include "VeyBlogApiRecords.h"

// Line endings: 0 "pc", 1 "unix", 2 "mac". Select type: 0 "day", 1 "lastn",
// 2 "one", 3 "syncitems". Security: 0 "public", 1 "private", 2 "usemask".

struct TVeyLJXMLRPCSetRec {
    QString Name;
    // Both members are single bytes, while a group read back has a 32-bit SortOrder. Check the
    // range before copying one here: an order of 300 would wrap to 44.
    uint8_t Sort = 0;
    uint8_t Public = 0;
};
using TVeyLJXMLRPCSetArray = QList<TVeyLJXMLRPCSetRec>;

struct TVeyLJXMLRPCAddRec {
    QString UserName;
    QString FgColor;
    QString BgColor;
    // Text here, but a number in TVeyLJXMLRPCEditFriendGroupsRec, so a mask passed between the two
    // needs a conversion.
    QString GroupMasks;
};
using TVeyLJXMLRPCAddArray = QList<TVeyLJXMLRPCAddRec>;

struct TVeyLJXMLRPCLoginRec {
    QString UserName;
    // Since 0 is the default, an untouched record names "clear"; leaving the method out takes a
    // value above 1.
    uint8_t AuthMethod = 0;  // 0 "clear", 1 "cookie", other: not sent
    QString Password;
    int32_t Version = 1;
    QString ClientVersion;
};

struct TVeyLJXMLRPCCheckFriendsRec {
    QString UserName;
    QString LastUpdate;
    QString Password;
    int32_t Version = 1;
    // Zero is a mask that is sent, so the mark for "no mask" has to be negative. Clearing the
    // record to zeros would therefore change the call.
    int32_t Mask = -1;  // sent when 0 to 32
};

struct TVeyLJXMLRPCEditEventRec {
    QString UserName;
    int32_t ItemId = 0;
    QString Event;
    uint8_t LineEndings = 0;
    QString Subject;
    int32_t Year = 0;
    int32_t Month = 0;
    int32_t Day = 0;
    int32_t Hour = 0;
    int32_t Minute = 0;
    QString Password;
    int32_t Version = 1;
    int32_t AllowMask = 0;
};

struct TVeyLJXMLRPCEditFriendGroupsRec {
    QString UserName;
    QString Password;
    int32_t Version = 1;
    int32_t GroupMasks = 0;
    TVeyLJXMLRPCSetArray GroupsToSet;
    TVeyStringArray GroupsToDelete;
};

struct TVeyLJXMLRPCEditFriendsRec {
    QString UserName;
    QString Password;
    int32_t Version = 1;
    TVeyStringArray FriendsToDelete;
    TVeyLJXMLRPCAddArray FriendsToAdd;
};

struct TVeyLJXMLRPCFriendOfRec {
    QString UserName;
    QString Password;
    int32_t Version = 1;
    int32_t FriendOfLimit = 0;
};

struct TVeyLJXMLRPCGetDayCountsRec {
    QString UserName;
    QString Password;
    int32_t Version = 1;
    QString UseJournal;
};

// SelectType decides which of the other members count: "day" goes with Year, Month and Day,
// "lastn" with HowMany and BeforeDate, "one" with ItemId, "syncitems" with LastSync. The last 10
// entries are SelectType 1 with HowMany 10. The default is "day" with a zero date, so a caller has
// to set more than the login.
struct TVeyLJXMLRPCGetEventsRec {
    QString UserName;
    uint8_t LineEndings = 0;
    QString Password;
    int32_t Version = 1;
    int32_t Truncate = 0;
    bool PreferSubject = false;
    bool NoProps = false;
    uint8_t SelectType = 0;
    QString LastSync;
    int32_t Year = 0;
    int32_t Month = 0;
    int32_t Day = 0;
    int32_t HowMany = 0;
    QString BeforeDate;
    int32_t ItemId = 0;
    QString UseJournal;
};

struct TVeyLJXMLRPCGetFriendsRec {
    QString UserName;
    QString Password;
    int32_t Version = 1;
    // With these two flags false, empty FriendOfs and FriendGroups lists in the result mean "not
    // asked for", not "none".
    bool IncludeFriendOf = false;
    bool IncludeGroups = false;
    int32_t FriendLimit = 0;
};

struct TVeyLJXMLRPCGetFriendGroupsRec {
    QString UserName;
    QString Password;
    int32_t Version = 1;
};

struct TVeyLJXMLRPCPostEventRec {
    QString UserName;
    QString Event;
    uint8_t LineEndings = 0;
    QString Subject;
    int32_t Year = 0;
    int32_t Month = 0;
    int32_t Day = 0;
    int32_t Hour = 0;
    int32_t Minute = 0;
    QString Password;
    int32_t Version = 1;
    // Signed because 0 already means "public". The Security of an event read back is unsigned, so
    // a -1 copied there would become 255.
    int8_t Security = -1;  // negative: not sent
    int32_t AllowMask = 0;
    QString UseJournal;
};

struct TVeyLJXMLRPCSyncItemsRec {
    QString UserName;
    QString Password;
    int32_t Version = 1;
    QString LastSync;
};

struct TVeyLJXMLRPCConsoleCommandRec {
    QString UserName;
    QString Password;
    int32_t Version = 1;
    TVeyStringArray Commands;
};

struct TVeyLJXMLRPCSessionExpireRec {
    QString UserName;
    QString Password;
    int32_t Version = 1;
    uint8_t ExpireAll = 0;
    TVeyStringArray Sessions;
};

struct TVeyLJXMLRPCSessionGenerateRec {
    QString UserName;
    QString Password;
    int32_t Version = 1;
    uint8_t LongExpiration = 0;
    QString IPFixed;
};

// ----------------------------------------------------------- results

struct TVeyLJXMLRPCFriendGroupsRec {
    // In the LiveJournal protocol this is also the group's bit number in the masks: group 3 is 1
    // << 3, that is 8.
    int32_t Id = 0;
    QString Name;
    int32_t SortOrder = 0;
    bool Public = false;
};
using TVeyLJXMLRPCFriendGroupsArray = QList<TVeyLJXMLRPCFriendGroupsRec>;

struct TVeyLJXMLRPCMoodsRec {
    int32_t Id = 0;
    QString Name;
    int32_t Parent = 0;
};
using TVeyLJXMLRPCMoodsArray = QList<TVeyLJXMLRPCMoodsRec>;

struct TVeyLJXMLRPCMenusRec {
    QString Text;
    QString URL;
};

struct TVeyLJXMLRPCLoginResultRec {
    QString FullName;
    QString Message;
    TVeyLJXMLRPCFriendGroupsArray FriendGroups;
    TVeyStringArray UseJournals;
    TVeyLJXMLRPCMoodsArray Moods;
    TVeyStringArray PictureKeywords;
    // Runs parallel to PictureKeywords: entry i here belongs to keyword i, so sort or filter both
    // lists together.
    TVeyStringArray PictureURLs;
    QString DefaultPictureURL;
    QString FastServer;
    QString UserId;
    TVeyLJXMLRPCMenusRec Menus;
};

struct TVeyLJXMLRPCCheckFriendsResultRec {
    int32_t New = 0;
    QString Interval;
    int32_t Count = 0;
    int32_t Total = 0;
};

struct TVeyLJXMLRPCEditEventResultRec {
    int32_t ItemId = 0;
    // Public entry links combine both numbers as ItemId * 256 + Anum: item 10 with Anum 5 gives
    // 2565.
    int32_t Anum = 0;
    QString URL;
};

// Has the same members as the edit result but with Anum first; a brace initializer copied from one
// to the other compiles and swaps the two numbers.
struct TVeyLJXMLRPCPostEventResultRec {
    int32_t Anum = 0;
    int32_t ItemId = 0;
    QString URL;
};

struct TVeyLJXMLRPCAddedRec {
    QString UserName;
    QString FullName;
};
using TVeyLJXMLRPCAddedArray = QList<TVeyLJXMLRPCAddedRec>;

struct TVeyLJXMLRPCEditFriendsResultRec {
    TVeyLJXMLRPCAddedArray Added;
};

struct TVeyLJXMLRPCFriendOfsRec {
    QString UserName;
    QString FullName;
    QString AccountType;
    QString FgColor;
    QString BgColor;
    QString GroupMasks;
};
using TVeyLJXMLRPCFriendOfsArray = QList<TVeyLJXMLRPCFriendOfsRec>;

struct TVeyLJXMLRPCFriendOfResultRec {
    TVeyLJXMLRPCFriendOfsArray FriendOfs;
};

struct TVeyLJXMLRPCGetChallengeResultRec {
    QString AuthScheme;
    QString Challenge;
    // Both times come from the server's clock, so take the lifetime as their difference, not
    // against local time: 1060 - 1000 leaves 60 seconds.
    int32_t ExpireTime = 0;
    int32_t ServerTime = 0;
};

struct TVeyLJXMLRPCGetDayCountsItemResultRec {
    QString Date;
    int32_t Count = 0;
};
using TVeyLJXMLRPCGetDayCountsItemResultArray = QList<TVeyLJXMLRPCGetDayCountsItemResultRec>;

struct TVeyLJXMLRPCGetDayCountsResultRec {
    TVeyLJXMLRPCGetDayCountsItemResultArray DayCounts;
};

struct TVeyLJXMLRPCGetEventsItemResultRec {
    QString URL;
    int32_t ItemId = 0;
    QString EventTime;
    uint8_t Security = 0;
    int32_t AllowMask = 0;
    QString Subject;
    QString Event;
    QString Poster;
    TVeyStringArray Props;
};
using TVeyLJXMLRPCGetEventsItemResultArray = QList<TVeyLJXMLRPCGetEventsItemResultRec>;

struct TVeyLJXMLRPCGetEventsResultRec {
    TVeyLJXMLRPCGetEventsItemResultArray Events;
};

struct TVeyLJXMLRPCGetFriendsResultRec {
    TVeyLJXMLRPCFriendOfsArray Friends;
    TVeyLJXMLRPCFriendOfsArray FriendOfs;
    TVeyLJXMLRPCFriendGroupsArray FriendGroups;
};

struct TVeyLJXMLRPCGetFriendGroupsResultRec {
    TVeyLJXMLRPCFriendGroupsArray FriendGroups;
};

struct TVeyLJXMLRPCSyncItemsItemResultRec {
    QString Item;
    QString Action;
    QString Time;
};
using TVeyLJXMLRPCSyncItemsItemResultArray = QList<TVeyLJXMLRPCSyncItemsItemResultRec>;

struct TVeyLJXMLRPCSyncItemsResultRec {
    TVeyLJXMLRPCSyncItemsItemResultArray Items;
    // Count covers this answer and Total all that is waiting. While Count is below Total, ask
    // again with LastSync moved on to the latest Time received.
    int32_t Count = 0;
    int32_t Total = 0;
};

struct TVeyLJXMLRPCConsoleCommandItemResultRec {
    // False until an answer is read, so a row that was never filled counts as a failed command.
    bool Success = false;
    TVeyStringArray Output;
};
using TVeyLJXMLRPCConsoleCommandItemResultArray = QList<TVeyLJXMLRPCConsoleCommandItemResultRec>;

struct TVeyLJXMLRPCConsoleCommandResultRec {
    TVeyLJXMLRPCConsoleCommandItemResultArray Results;
};

struct TVeyLJXMLRPCSessionGenerateResultRec {
    QString Session;
};
