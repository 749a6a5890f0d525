/*
 * Translates the task manager's completion events into the answers the account wizard expects, and
 * starts its requests. While attached, its handlers sit in the module's event slots and the
 * earlier ones are kept in saved_; detaching puts those back. Requests return the task id as text,
 * empty when nothing started. Sign-ins are also remembered by id, because their answers share the
 * blog list event with other listeners' tasks.
 */
#include "KibWebDiaryTasks.h"

#include "JebGlimmora.h"

#include "VeyBlogManagerRecords.h"

namespace {

// A task id as the account windows keep it; none when nothing started.
QString TaskKey(int32_t taskId) {
    // Task 42 gives "42"; 0 and negative ids give an empty string.
    return taskId > 0 ? QString::number(taskId) : QString();
}

// Without an error object the answer keeps its default text and an empty Show. Otherwise Show
// captures the error itself, not the status record, so it does not depend on the record after the
// event returns.
TKibWebDiaryTaskError ErrorOf(const TKibTaskStatusInfoRec& status) {
    TKibWebDiaryTaskError error;
    if (!status.Error)
        return error;
    error.Message = status.Error->GetText();
    error.Show = [shown = status.Error] { shown->Show(); };
    return error;
}

// 0 done, 1 refused with the service's texts on the fields, 2 failed with
// the task's error.
int ResultOf(const TKibTaskStatusInfoRec& status) {
    // Success is tested first, so a finished task gives 0 even if it carries an error object.
    if (status.Result == kKibTaskSucceeded)
        return 0;
    return status.Error ? 2 : 1;
}

template <class Record>
const Record* RecordAt(WPARAM address) {
    // The event sends the record's address as a number. The type is not checked, so each handler
    // must name the record its event really sends, and may use it only during the call.
    return reinterpret_cast<const Record*>(address);
}

}  // namespace

// The handlers capture this object, so they must leave the module before it is gone.
TKibRoTaskWebDiaryTasks::~TKibRoTaskWebDiaryTasks() {
    Detach();
}

void TKibRoTaskWebDiaryTasks::Attach() {
    // A second attach would save this object's own handlers as the earlier ones, and detaching
    // would then put them back.
    if (attached_)
        return;
    attached_ = true;
    // The exchange installs the new handler and saves the old one in a single step. While
    // attached, sign-up, blog creation and user info answers are not passed on to the saved
    // handlers.
    saved_.SignUp = std::exchange(module_.OnSignUpComplete, [this](WPARAM w, LPARAM) {
        const auto* r = RecordAt<TKibSignupSNSAccountCompleteInfoRec>(w);
        if (!r || !OnSignUpComplete)
            return;
        TKibWebDiarySignUpCompleteRec answer;
        answer.Error = ErrorOf(r->Status);
        answer.Result = ResultOf(r->Status);
        answer.UserNameMessage = r->Text3;
        answer.EmailMessage = r->Text4;
        OnSignUpComplete(answer);
    });
    saved_.CreateBlog = std::exchange(module_.OnCreateBlogComplete, [this](WPARAM w, LPARAM) {
        const auto* r = RecordAt<TKibCreateSNSAccountBlogCompleteInfoRec>(w);
        if (!r || !OnCreateBlogComplete)
            return;
        TKibWebDiaryCreateBlogCompleteRec answer;
        answer.Error = ErrorOf(r->Status);
        answer.Result = ResultOf(r->Status);
        answer.BlogKey = r->Text1;
        answer.NameMessage = r->Text2;
        answer.TitleMessage = r->Text3;
        answer.OtherMessage = r->Text4;
        OnCreateBlogComplete(answer);
    });
    saved_.UserInfo = std::exchange(module_.OnGetUserInfoComplete,
                                    [this](const TKibRoTaskGetUserInfoCompleteRec* r) {
                                        if (r && OnGetUserInfoComplete)
                                            OnGetUserInfoComplete(UserInfo(*r));
                                    });
    saved_.BlogList = std::exchange(module_.OnGetBlogListComplete,
                                    [this](const TVeyTaskGetBlogListCompleteRec* r) {
                                        // Erasing the id both recognises one of this object's
                                        // sign-ins and settles it, so each is answered once. It
                                        // counts as handled even with no listener set. Other ids
                                        // go on to the earlier handler.
                                        if (r && signIns_.erase(r->Header.TaskID) > 0) {
                                            if (OnGetBlogListComplete)
                                                OnGetBlogListComplete(BlogList(*r));
                                            return;
                                        }
                                        if (saved_.BlogList)
                                            saved_.BlogList(r);
                                    });
}

// Overwrites whatever the slots hold now, so a listener that attached later has to let go first.
// Calling it again does nothing.
void TKibRoTaskWebDiaryTasks::Detach() {
    if (!attached_)
        return;
    attached_ = false;
    module_.OnSignUpComplete = std::move(saved_.SignUp);
    module_.OnCreateBlogComplete = std::move(saved_.CreateBlog);
    module_.OnGetUserInfoComplete = std::move(saved_.UserInfo);
    module_.OnGetBlogListComplete = std::move(saved_.BlogList);
    // A moved-from std::function has no defined content, so the saved set is reset. Forgetting the
    // sign-ins keeps old ids from matching after a new attach.
    saved_ = {};
    signIns_.clear();
}

// Without the service's address no request is started: nothing would answer.
QString TKibRoTaskWebDiaryTasks::GetUserInfo(const QString& userName, const QString& password) {
    if (TKibSNSAccountManager::ServiceAddress().isEmpty())
        return {};
    return TaskKey(module_.GetUserInfo(userName, password));
}

QString TKibRoTaskWebDiaryTasks::SignUpWebDiary(const QString& userName, const QString& password,
                                                const QString& email, const QString& actualName) {
    if (TKibSNSAccountManager::ServiceAddress().isEmpty())
        return {};
    return TaskKey(module_.SignUpWebDiary(userName, password, email, actualName));
}

QString TKibRoTaskWebDiaryTasks::SignInWebDiary(const QString& address, const QString& userName,
                                                const QString& password) {
    const int32_t taskId = module_.SignInWebDiary(address, userName, password);
    // Recorded so that the blog list handler can claim the answer. This relies on the answer
    // arriving after the request has returned.
    if (taskId > 0)
        signIns_.insert(taskId);
    return TaskKey(taskId);
}

uint8_t TKibRoTaskWebDiaryTasks::GetHostCapabilities(int32_t hostId) {
    return module_.GetHostCapabilities(hostId);
}

QString TKibRoTaskWebDiaryTasks::CreateWebDiary(const QString& name, const QString& title,
                                                bool isPublic) {
    return TaskKey(module_.CreateWebDiaryBlog(name, title, isPublic));
}

TKibWebDiaryBlogListCompleteRec TKibRoTaskWebDiaryTasks::BlogList(
    const TVeyTaskGetBlogListCompleteRec& record) {
    // Copies the service's record field by field, so the listener does not depend on it
    // afterwards. A failed answer takes the same path, with Success and the error text telling the
    // outcome.
    TKibWebDiaryBlogListCompleteRec answer;
    answer.Success = record.Header.Status.Success;
    answer.ErrorText = record.Header.Status.ErrorMessage;
    answer.PictureFile = record.SiteIcon;
    answer.ThumbnailFile = record.AlertIcon;
    for (const TVeyBlogListInfoRec& blog : record.Blogs) {
        TKibWebDiaryServiceBlog entry;
        entry.BlogId = blog.BlogID;
        entry.Name = blog.Name;
        entry.Kind = blog.Flag;
        entry.Text1 = blog.URL;
        entry.Text2 = blog.EndPointURL;
        entry.Text3 = blog.FurtherText;
        // Categories keep their id beside the name; labels and tags are reduced to one text each.
        for (const TVeyCategoryRec& category : blog.Categories)
            entry.Categories.append({category.ID, category.Name});
        for (const TVeyLabelRec& label : blog.Labels)
            entry.Labels.append(label.Name);
        for (const TVeyTagRec& tag : blog.Tags)
            entry.Tags.append(tag.Text1);
        answer.Blogs.append(entry);
    }
    return answer;
}

TKibWebDiaryUserInfoCompleteRec TKibRoTaskWebDiaryTasks::UserInfo(
    const TKibRoTaskGetUserInfoCompleteRec& record) {
    TKibWebDiaryUserInfoCompleteRec answer;
    // Only 0 or 1 here: unlike ResultOf, a failure with an error object is not told apart as 2.
    answer.Result = record.Status.Result == kKibTaskSucceeded ? 0 : 1;
    answer.HasBlog = record.HasBlog != 0;
    answer.Error = ErrorOf(record.Status);
    // An account without a blog: its message is told, not shown as an error,
    // and the service's address is where one is made.
    if (answer.Result != 0 && !answer.HasBlog)
        answer.Error.Show = {};
    answer.Identification1 = record.Text1;
    answer.Identification2 = record.Text2;
    answer.Address = record.Text7;
    return answer;
}
