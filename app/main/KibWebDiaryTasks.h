#pragma once

#include "KibLoadDBWebDiary.h"
#include "KibRoTaskManager.h"

#include <functional>
#include <set>

struct TVeyTaskGetBlogListCompleteRec;

// The hosted web-diary calls of the account windows on the network task
// manager. While attached it is the receiver of the manager's sign-up,
// user-information and new-blog events, and of the blog lists of its own
// sign-ins; other blog lists go on to the receiver that was there before.
// Detach (and the destructor) put back what was there. UI thread.
class TKibRoTaskWebDiaryTasks final : public IKibWebDiaryTasks {
public:
    explicit TKibRoTaskWebDiaryTasks(TdmRoTaskManager& module) : module_(module) {}
    ~TKibRoTaskWebDiaryTasks() override;
    TKibRoTaskWebDiaryTasks(const TKibRoTaskWebDiaryTasks&) = delete;
    TKibRoTaskWebDiaryTasks& operator=(const TKibRoTaskWebDiaryTasks&) = delete;

    void Attach();
    void Detach();
    [[nodiscard]] bool Attached() const { return attached_; }

    QString GetUserInfo(const QString& userName, const QString& password) override;
    QString SignUpWebDiary(const QString& userName, const QString& password, const QString& email,
                           const QString& actualName) override;
    QString SignInWebDiary(const QString& address, const QString& userName,
                           const QString& password) override;
    uint8_t GetHostCapabilities(int32_t hostId) override;
    QString CreateWebDiary(const QString& name, const QString& title, bool isPublic) override;

    // The manager's records in the form the account windows read.
    [[nodiscard]] static TKibWebDiaryBlogListCompleteRec BlogList(
        const TVeyTaskGetBlogListCompleteRec& record);
    [[nodiscard]] static TKibWebDiaryUserInfoCompleteRec UserInfo(
        const TKibRoTaskGetUserInfoCompleteRec& record);

private:
    struct TSaved {
        TKibRoTaskMessageEvent SignUp;
        TKibRoTaskMessageEvent CreateBlog;
        std::function<void(const TKibRoTaskGetUserInfoCompleteRec*)> UserInfo;
        std::function<void(const TVeyTaskGetBlogListCompleteRec*)> BlogList;
    };

    TdmRoTaskManager& module_;
    bool attached_ = false;
    TSaved saved_;
    // The task ids of the sign-ins whose blog lists are this object's.
    std::set<int32_t> signIns_;
};
