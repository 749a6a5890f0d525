// The callbacks registered with the blog manager. They run on the manager's
// threads: the marshalled ones copy what the UI needs into a record on their
// own stack and send its address to the module's window, which handles it
// before the send returns; the direct ones work on the library's thread.

#include "KibRoTaskManager_p.h"
#include "KibRoTaskMessages.h"

#include "Exception.h"

namespace {

using TGate = std::shared_ptr<TKibRoTaskGate>;

template <class Rec>
WPARAM Address(Rec& record) {
    return reinterpret_cast<WPARAM>(&record);
}

template <class Rec>
LPARAM LAddress(Rec& record) {
    return reinterpret_cast<LPARAM>(&record);
}

// The library's record is valid for the whole send, so its address goes.
template <class Rec>
void SendRecord(TdmRoTaskManager& m, UINT msg, const Rec& record) {
    (void)SendMessage(m.Handle(), msg, reinterpret_cast<WPARAM>(&record), 0);
}

void OnPublishPostComplete(TdmRoTaskManager& m, const TVeyPublishPostCompleteRec& record) {
    if (record.Header.TaskID == 0 || record.Header.TaskType == 0)
        throw Exception(QStringLiteral("Called from: %1\r\nError Details: %2")
                            .arg(QStringLiteral("OnPublishPostComplete"),
                                 QStringLiteral("TaskID: %1; TaskType: %2")
                                     .arg(record.Header.TaskID)
                                     .arg(record.Header.TaskType)));
    SendRecord(m, WM_KIB_PUBLISH_POST_COMPLETE, record);
}

void LibImportPostComplete(TdmRoTaskManager& m, const TVeyBlogImportPostCompleteRec& record,
                           uint8_t& continueBatch) {
    continueBatch = record.Header.Status.Success ? 1 : 0;
    if (record.Header.Status.Success)
        return;
    TVeyRoTaskIndividualBlogListBackupCompleteInfoRec failed;
    failed.Status = {kKibTaskFailed, TdmRoTaskManager::CreateTaskError(record.Header.Status)};
    failed.BlogId = record.BlogID;
    (void)SendMessage(m.Handle(), WM_KIB_IMPORT_POST_FAILED, Address(failed), 0);
}

// Sign-up and blog creation share the rule: failure with an error object;
// success and outcome 1 gives the result texts; another outcome fails
// without an error object and hands the reasons on.
void LibSignUpComplete(TdmRoTaskManager& m, const TKibSignUpCompleteRec& record) {
    TKibSignupSNSAccountCompleteInfoRec result;
    const TKibAccountSignUpReturnInfoRec& r = record.Result;
    if (!record.Header.Status.Success) {
        result.Status = {kKibTaskFailed, TdmRoTaskManager::CreateTaskError(record.Header.Status)};
    } else if (r.Status == 1) {
        result.Status.Result = kKibTaskSucceeded;
        result.Text1 = r.UserID;
        result.Text2 = r.UserURL;
    } else {
        result.Status.Result = kKibTaskFailed;
        result.Text3 = r.UserNameMsg;
        result.Text4 = r.EmailMsg;
    }
    (void)SendMessage(m.Handle(), WM_KIB_SIGN_UP_COMPLETE, Address(result), 0);
}

void LibCreateBlogComplete(TdmRoTaskManager& m, const TKibCreateBlogCompleteRec& record) {
    TKibCreateSNSAccountBlogCompleteInfoRec result;
    const TKibAccountCreateBlogReturnInfoRec& r = record.Result;
    if (!record.Header.Status.Success) {
        result.Status = {kKibTaskFailed, TdmRoTaskManager::CreateTaskError(record.Header.Status)};
    } else if (r.Status == 1) {
        result.Status.Result = kKibTaskSucceeded;
        result.Text1 = r.BlogID;
    } else {
        result.Status.Result = kKibTaskFailed;
        result.Text2 = r.BlogNameMsg;
        result.Text3 = r.BlogTitleMsg;
        result.Text4 = r.ErrorMsg;
    }
    (void)SendMessage(m.Handle(), WM_KIB_CREATE_BLOG_COMPLETE, Address(result), 0);
}

void LibPostPropertyRequest(TdmRoTaskManager& m, int32_t articleId, int32_t blogId, uint8_t kind) {
    if (kind == 0) {
        TJovPostPropertyInfoRec post;
        if (!ReadPostPropertyRecord(articleId, blogId, post))
            return;
        (void)SendMessage(m.Handle(), WM_KIB_POST_PROPERTY_CHANGED, 0, LAddress(post));
    } else if (kind == 1 || kind == 2) {
        (void)SendMessage(m.Handle(), WM_KIB_POST_PROPERTY_CHANGED, kind, 0);
    }
}

void LibTaskError(TdmRoTaskManager& m, const QString& message) {
    TVeyExecutionStatusRec status;
    status.Success = false;
    status.ErrorCode = 0;
    status.ErrorMessage = message;
    const IPtr<IKibRoTaskError> error = TdmRoTaskManager::CreateTaskError(status);
    RaiseOnUiThread(m, [&] {
        if (m.OnTaskError)
            m.OnTaskError(error.get());
    });
}

}  // namespace

void RegisterBlogManagerCallbacks(IVeyBlogManager& manager, const TGate& gate) {
    // Marshalled: a record of the library or of the callback goes by address.
    manager.SetOnDeletePostComplete([gate](const TVeyTaskDeletePostCompleteRec& r) {
        gate->Run([&](TdmRoTaskManager& m) {
            (void)SendMessage(m.Handle(), WM_KIB_DELETE_POST_COMPLETE, 1,
                              reinterpret_cast<LPARAM>(&r));
        });
    });
    manager.SetOnArticlePostsDeleted([gate](uint8_t allDeleted, int32_t articleId) {
        if (!allDeleted)
            return;
        gate->Run([&](TdmRoTaskManager& m) {
            (void)SendMessage(m.Handle(), WM_KIB_DELETE_POST_COMPLETE, 0, articleId);
        });
    });
    manager.SetOnPublishPostComplete([gate](const TVeyPublishPostCompleteRec& r) {
        gate->Run([&](TdmRoTaskManager& m) { OnPublishPostComplete(m, r); });
    });
    manager.SetOnImportPostBatchComplete([gate](const TVeyBlogImportPostCompleteArray& r) {
        gate->Run(
            [&](TdmRoTaskManager& m) { SendRecord(m, WM_KIB_IMPORT_POST_BATCH_COMPLETE, r); });
    });
    manager.SetOnWeblogPingComplete([gate](const TVeyWeblogPingCompleteRec& r) {
        gate->Run([&](TdmRoTaskManager& m) { SendRecord(m, WM_KIB_WEBLOG_PING_COMPLETE, r); });
    });
    manager.SetOnGetUserInfoComplete([gate](const TVeyGetUserInfoCompleteRec& r) {
        gate->Run([&](TdmRoTaskManager& m) { SendRecord(m, WM_KIB_GET_USER_INFO_COMPLETE, r); });
    });
    manager.SetOnGetBlogListComplete([gate](const TVeyTaskGetBlogListCompleteRec& r) {
        gate->Run([&](TdmRoTaskManager& m) { SendRecord(m, WM_KIB_GET_BLOG_LIST_COMPLETE, r); });
    });
    manager.SetOnGetAlertCountComplete([gate](const TVeyGetAlertCountCompleteRec& r) {
        gate->Run([&](TdmRoTaskManager& m) { LibGetAlertCountComplete(m, r); });
    });
    manager.SetOnImportPostComplete(
        [gate](const TVeyBlogImportPostCompleteRec& r, uint8_t& continueBatch) {
            gate->Run([&](TdmRoTaskManager& m) { LibImportPostComplete(m, r, continueBatch); });
        });
    manager.SetOnVerifyCode([gate](TVeyVerifyCodeInfoRec& r, uint8_t& answer) {
        gate->Run([&](TdmRoTaskManager& m) { LibVerifyCode(m, r, answer); });
    });
    manager.SetOnPrepareLoginComplete([gate](const TKibBMPrepareLoginCompleteRec& r) {
        gate->Run([&](TdmRoTaskManager& m) { LibPrepareLoginComplete(m, r); });
    });
    manager.SetOnLoginComplete([gate](const TKibBMLoginCompleteRec& r) {
        gate->Run([&](TdmRoTaskManager& m) { LibLoginComplete(m, r); });
    });
    manager.SetOnImportItemStored([gate](int32_t& articleId, int32_t& blogId, uint8_t& kind) {
        gate->Run([&](TdmRoTaskManager& m) {
            LibPostPropertyRequest(m, articleId, blogId, kind);
            (void)SendMessage(m.Handle(), WM_KIB_IMPORT_ITEM_STORED, static_cast<WPARAM>(blogId),
                              kind);
        });
    });
    manager.SetOnEditCommentComplete([gate](const TKibEditCommentCompleteRec& r) {
        gate->Run(
            [&](TdmRoTaskManager& m) { SendRecord(m, WM_KIB_EDIT_COMMENT_STATUS_COMPLETE, r); });
    });
    manager.SetOnDeleteCommentComplete([gate](const TKibDeleteCommentCompleteRec& r) {
        gate->Run([&](TdmRoTaskManager& m) { SendRecord(m, WM_KIB_DELETE_COMMENT_COMPLETE, r); });
    });
    manager.SetOnGetTemplateProgress([gate](const TVeyGetTemplateProgressRec& r) {
        gate->Run([&](TdmRoTaskManager& m) {
            (void)SendMessage(m.Handle(), WM_KIB_GET_TEMPLATE_PROGRESS, r.BlogID, r.Progress);
        });
    });
    manager.SetOnGetTemplateComplete([gate](const TVeyGetTemplateCompleteRec& r) {
        gate->Run([&](TdmRoTaskManager& m) { SendRecord(m, WM_KIB_GET_TEMPLATE_COMPLETE, r); });
    });
    manager.SetOnIndividualWeblogPingComplete([gate](const TVeyIndividualWeblogPingCompleteRec& r) {
        gate->Run([&](TdmRoTaskManager& m) { SendRecord(m, WM_KIB_INDIVIDUAL_PING_COMPLETE, r); });
    });
    manager.SetOnGetCommentsComplete([gate](const TKibGetCommentsCompleteRec& r) {
        gate->Run([&](TdmRoTaskManager& m) { LibGetCommentsComplete(m, r); });
    });
    manager.SetOnSignUpComplete([gate](const TKibSignUpCompleteRec& r) {
        gate->Run([&](TdmRoTaskManager& m) { LibSignUpComplete(m, r); });
    });
    manager.SetOnCreateBlogComplete([gate](const TKibCreateBlogCompleteRec& r) {
        gate->Run([&](TdmRoTaskManager& m) { LibCreateBlogComplete(m, r); });
    });
    manager.SetOnPostProcess([gate](TKibPostPublishRec& request, TKibPublishPostDetailRec& detail) {
        gate->Run([&](TdmRoTaskManager& m) {
            // The step's job is its blog element's; the task id is the request's.
            (void)SendMessage(m.Handle(), WM_KIB_PUBLISH_POST_START,
                              static_cast<WPARAM>(request.Blog.JobID),
                              LAddress(detail.PingServerIDs));
        });
    });
    manager.SetOnGetCommentComplete([gate](const TVeyGetCommentCompleteRec& r) {
        gate->Run([&](TdmRoTaskManager& m) { SendRecord(m, WM_KIB_GET_COMMENT_COMPLETE, r); });
    });
    manager.SetOnImportBatchStart([gate] {
        gate->Run([&](TdmRoTaskManager& m) {
            (void)SendMessage(m.Handle(), WM_KIB_IMPORT_FINISHED, 0, 0);
        });
    });
    manager.SetOnImportTaskProgress([gate](int32_t& progress) {
        gate->Run([&](TdmRoTaskManager& m) {
            (void)SendMessage(m.Handle(), WM_KIB_UPLOAD_MEDIA_ABORTED,
                              static_cast<WPARAM>(progress), 0);
        });
    });
    manager.SetOnImportItemCount([gate](int32_t& count) {
        gate->Run([&](TdmRoTaskManager& m) {
            (void)SendMessage(m.Handle(), WM_KIB_BLOG_TASK_NOTICE, static_cast<WPARAM>(count), 0);
        });
    });
    manager.SetOnTaskStart([gate](int32_t blogId, int32_t, int32_t itemKind) {
        gate->Run([&](TdmRoTaskManager& m) {
            (void)SendMessage(m.Handle(), WM_KIB_TASK_START, static_cast<WPARAM>(blogId),
                              static_cast<LPARAM>(itemKind));
        });
    });

    // Direct: the work runs on the library's thread; an event for subscribers
    // is raised on the UI thread.
    manager.SetOnTaskAction([gate](const TVeyTaskActionRec&) {});
    manager.SetOnSpareEvent1([gate] {});
    manager.SetOnTaskError([gate](QString&, QString& message) {
        gate->Run([&](TdmRoTaskManager& m) { LibTaskError(m, message); });
    });
    manager.SetOnTaskErrorSpecial([gate](const TVeyTaskGetBlogListCompleteRec& r) {
        gate->Run([&](TdmRoTaskManager& m) {
            RaiseOnUiThread(m, [&] {
                if (m.OnTaskErrorSpecial)
                    m.OnTaskErrorSpecial(r);
            });
        });
    });
    manager.SetOnLoginFailed([gate](const TVeyTaskGetBlogListCompleteRec& r) {
        gate->Run([&](TdmRoTaskManager& m) {
            RaiseOnUiThread(m, [&] {
                if (m.OnLoginFailed)
                    m.OnLoginFailed(r);
            });
        });
    });
    manager.SetOnMigratePostPublished([gate] {
        gate->Run([](TdmRoTaskManager& m) {
            RaiseOnUiThread(m, [&] {
                if (m.OnMigratePostPublished)
                    m.OnMigratePostPublished(0, 0);
            });
        });
    });
    manager.SetOnSpareEvent4([gate] {
        gate->Run([](TdmRoTaskManager& m) {
            RaiseOnUiThread(m, [&] {
                if (m.OnBlogSpareNotice)
                    m.OnBlogSpareNotice();
            });
        });
    });
    manager.SetOnPicasaTokenCaptcha([gate](TVeyCaptchaRequireRec& r) {
        gate->Run([&](TdmRoTaskManager& m) { LibPicasaTokenCaptcha(m, r); });
    });
    manager.SetOnGetPingAutoDiscoveryComplete(
        [gate](const TJebCWSGetPingAutoDiscoveryCompleteRec& r) {
            gate->Run([&](TdmRoTaskManager& m) { LibGetPingAutoDiscoveryComplete(m, r); });
        });
    manager.SetOnSpareEvent6(
        [gate] { gate->Run([](TdmRoTaskManager& m) { OnGetPublishPostPingList(m); }); });
}
