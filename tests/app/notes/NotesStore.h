/*
 * Gives note tests a signed-in store and puts its root into the program-wide slot that
 * LannixRoot() refers to, so code reaching for the root finds the test's one. The accounts are
 * inserted by plain SQL, after which the account and note interfaces are taken from the same root.
 * Status writes through the note interface, while KnownUser looks in the friend table by SQL.
 */
#pragma once

#include "KibDataTavrickDB.h"
#include "LannixMicroBlogAccountIntf.h"
#include "LannixNoteIntf.h"
#include "LannixSignedInStore.h"
#include "TestWidgetApp.h"

// A signed-in copy of the test store as the program's root, with two
// micro-blog accounts (60 and 61, both on service 3) and helpers that store
// their statuses as the backups do.
class NotesStore : public LannixSignedInStore {
protected:
    void SetUp() override {
        (void)EnsureWidgetTestApp();
        LannixSignedInStore::SetUp();
        // A fatal failure in the base SetUp only returns from that function, so it has to be
        // checked here before root_ is used.
        if (HasFatalFailure())
            return;
        saved_ = LannixRoot();
        LannixRoot() = root_;
        // Every %1 takes the id: account 60 gets user id 'u-60', name 'Stream 60' and user name
        // 'me60'.
        for (int id : {60, 61})
            Execute(QStringLiteral("insert into JEB_VKD_MICRO_BLOG_ACCOUNT (CVKDMBA_ID, "
                                   "CVKDMBA_USER_ID, CVKDMBA_NAME, CVKDMBA_USER_NAME, "
                                   "CVKDMBA_HOST_ID, CVKDMBA_HOMEPAGE) values (%1, 'u-%1', "
                                   "'Stream %1', 'me%1', 3, 'http://127.0.0.1/me%1')")
                        .arg(id));
        root_->GetMicroBlogAccount(accounts_.put());
        root_->GetNote(notes_.put());
        ASSERT_TRUE(accounts_ && notes_);
    }
    void TearDown() override { LannixRoot() = saved_; }

    // A status of the account, minutes after a fixed day; its store id.
    int32_t Status(int32_t account, const QString& serverId, int minute, uint8_t category = 6,
                   const QString& author = QStringLiteral("a1"),
                   const QString& receiver = QString()) {
        TJovNoteInfoRec note;
        note.Content = QStringLiteral("text ") + serverId;
        TVeyMicroBlogPostRec post;
        post.ServerId = serverId;
        post.AccountId = account;
        post.ServiceProvider = 3;
        post.Category = category;
        // The time is counted in days, so a minute is 1/1440 of one: minute 90 gives 46000.0625.
        post.PostTime = 46000.0 + minute / 1440.0;
        post.User.UserId = author;
        post.User.UserName = QStringLiteral("name-") + author;
        post.User.Picture = QByteArray("png of ") + author.toLatin1();
        post.SecondUser.UserId = receiver;
        post.SecondUser.UserName =
            receiver.isEmpty() ? QString() : QStringLiteral("name-") + receiver;
        note.Posts.append(post);
        TJovNoteInsertResultRec inserted;
        TJovExecResultRec result;
        notes_->InsertMicroBlogNote(note, false, inserted, result);
        // EXPECT rather than ASSERT, because a fatal assertion cannot be used in a function that
        // returns a value.
        EXPECT_EQ(result.Result, 0) << result.Error.ErrorMessage.toStdString();
        return inserted.PostId;
    }

    [[nodiscard]] int32_t KnownUser(const QString& userId) {
        return Count(QStringLiteral("select CVKDMBF_ID from JEB_VKD_MICRO_BLOG_FRIEND where "
                                    "CVKDMBF_USER_ID = '%1'")
                         .arg(userId));
    }

    IPtr<ILannixMicroBlogAccount> accounts_;
    IPtr<ILannixNote> notes_;
    IPtr<ILannix> saved_;
};
