// Focus friends through the account module into the real store and the
// micro-blog list module's focused-friend rows.
#include "MicroBlogAccountTestSupport.h"

#include <QBuffer>

namespace {

class MicroBlogFocusFriends : public MicroBlogSideStore {
protected:
    static TVeyMicroBlogFocusFriendInfoRec Friend(int32_t account, const char* userId,
                                                  const char* name) {
        TVeyMicroBlogFocusFriendInfoRec f;
        f.Value2 = account;
        f.Text1 = QString::fromLatin1(userId);
        f.Text2 = QString::fromLatin1(name).toLower();
        f.Text3 = QString::fromLatin1(name);
        f.Text4 = QStringLiteral("http://127.0.0.1/u/") + f.Text1;
        return f;
    }

    [[nodiscard]] static int FocusRows(int32_t account, const char* userId) {
        return Scalar(QStringLiteral("select count(*) from JEB_VKD_MICRO_BLOG_FOCUS f join "
                                     "JEB_VKD_MICRO_BLOG_FRIEND u on u.CVKDMBF_ID = "
                                     "f.CVKDMBFC_CVKDMBF_ID where f.CVKDMBFC_CVKDMBA_ID = %1 and "
                                     "u.CVKDMBF_USER_ID = '%2' and f.CVKDMBFC_FOCUS_CMSG = 'Y' and "
                                     "f.CVKDMBFC_FOCUS_DMSG = 'Y' and f.CVKDMBFC_FOCUS_FMSG = 'Y'")
                          .arg(account)
                          .arg(QString::fromLatin1(userId)))
            .toInt();
    }

    [[nodiscard]] static int32_t FriendId(const char* userId) {
        return Scalar(QStringLiteral("select CVKDMBF_ID from JEB_VKD_MICRO_BLOG_FRIEND where "
                                     "CVKDMBF_USER_ID = '%1'")
                          .arg(QString::fromLatin1(userId)))
            .toInt();
    }
};

// Both ways of registering (all kinds at once, or kind by kind) store the
// friend once with every kind, however often it is asked, and give it one
// focused-friend row.
TEST_F(MicroBlogFocusFriends, AFriendIsStoredOnceWithItsListRow) {
    for (const bool oneByOne : {false, true}) {
        SCOPED_TRACE(oneByOne);
        const int32_t account = StoredAccount(8, QStringLiteral("Focus %1").arg(oneByOne),
                                              QStringLiteral("me%1").arg(oneByOne));
        TVeyMicroBlogFocusFriendDataController friends;
        friends.Add(Friend(account, "f-1", "Ada"));
        dmMicroBlogAccount()->AddFocusFriends(friends, oneByOne);
        dmMicroBlogAccount()->AddFocusFriends(friends, oneByOne);

        EXPECT_EQ(FocusRows(account, "f-1"), 1);
        EXPECT_EQ(Scalar("select count(*) from JEB_VKD_MICRO_BLOG_FRIEND where "
                         "CVKDMBF_USER_ID = 'f-1'")
                      .toInt(),
                  1);
        TClientDataSet& focused = dmMicroBlogList()->cdsFocusedFriend();
        // "All", each account stored so far and Ada.
        EXPECT_EQ(focused.RecordCount(), oneByOne ? 4 : 3);
        ASSERT_TRUE(focused.Locate("Id", FriendId("f-1")));
        EXPECT_EQ(focused.FieldValue("FriendName").toString(), "Ada");
        EXPECT_EQ(focused.FieldValue("Pid").toInt(), -1);
        EXPECT_EQ(focused.FieldValue("FriendType").toInt(), 2);
        EXPECT_EQ(focused.FieldValue("AccountId").toInt(), account);
        EXPECT_EQ(focused.FieldValue("Permalink").toString(), "http://127.0.0.1/u/f-1");
        EXPECT_EQ(focused.FieldValue("ImageIndex").toInt(), TdmMicroBlogList::kFriendIcon);
        ASSERT_TRUE(focused.Locate("Id", -1));
        EXPECT_EQ(focused.FieldValue("FriendName").toString(), "All");
        EXPECT_EQ(focused.FieldValue("FriendType").toInt(), 0);
    }
}

// A friend the store refuses (no user id, an account it does not have) is
// left out of the list; the others of the same call are still added. A
// picture given is kept with the friend.
TEST_F(MicroBlogFocusFriends, RefusedFriendsAreLeftOutAndPicturesKept) {
    const int32_t account = StoredAccount(8, QStringLiteral("Focus"), QStringLiteral("me"));
    TVeyMicroBlogFocusFriendDataController friends;
    friends.Add(Friend(account, "", "Nobody"));
    friends.Add(Friend(account + 100, "f-2", "Elsewhere"));
    TVeyMicroBlogFocusFriendInfoRec withPicture = Friend(account, "f-3", "Bea");
    QByteArray png("PNG-bea");
    QBuffer picture(&png);
    picture.open(QIODevice::ReadOnly);
    withPicture.Avatar = TKibMemoryStream::CopyOf(picture);
    friends.Add(withPicture);
    dmMicroBlogAccount()->AddFocusFriends(friends, false);

    TClientDataSet& focused = dmMicroBlogList()->cdsFocusedFriend();
    // The account's own row carries its display name, empty here.
    EXPECT_EQ(ColumnOf(focused, "FriendName"), QStringList({"All", "", "Bea"}));
    EXPECT_EQ(Scalar("select count(*) from JEB_VKD_MICRO_BLOG_FOCUS").toInt(), 1);
    EXPECT_EQ(Scalar("select CVKDMBF_PICTURE from JEB_VKD_MICRO_BLOG_FRIEND where "
                     "CVKDMBF_USER_ID = 'f-3'")
                  .toByteArray(),
              png);
}

}  // namespace
