#include "VeyDBTaskInfo.h"

#include "KibLibraryGetters.h"
#include "LannixOptionsIntf.h"
#include "OskelleLog.h"

TVeyDBTaskInfo::TVeyDBTaskInfo(IPtr<ILannix> root) : bound_(true), root_(std::move(root)) {}

void TVeyDBTaskInfo::GetRoot(IPtr<ILannix>& root) {
    std::lock_guard guard(lock_);
    if (!bound_) {
        GetDBTask(root_);
        bound_ = true;
    }
    root = root_;
}

bool TVeyDBTaskInfo::AttachToken(const TJovDBAuthenticateToken& token) {
    IPtr<ILannix> root;
    GetRoot(root);
    if (!root)
        return false;
    TJovDBAuthenticateToken copy = token;
    return root->AttachToken(copy) == 0;
}

namespace {

IPtr<ILannixOptions> Options(IVeyDBTaskInfo& info) {
    IPtr<ILannix> root;
    info.GetRoot(root);
    IPtr<ILannixOptions> options;
    if (root)
        root->GetOptions(options.put());
    return options;
}

}  // namespace

bool TVeyDBTaskInfo::IsPublishExportModeSet() {
    const IPtr<ILannixOptions> options = Options(*this);
    return options && options->GetPublishExportMode() == 1;
}

void TVeyDBTaskInfo::GetEnabledTagProviders(QList<int32_t>& ids) {
    ids.clear();
    const IPtr<ILannixOptions> options = Options(*this);
    if (options && options->HasTagProviders())
        options->GetTagProviderIds(ids);
}

void TVeyDBTaskInfo::GetOptionIntegers(QList<int32_t>& values) {
    bool found = false;
    if (const IPtr<ILannixOptions> options = Options(*this))
        options->GetOptionIntegers(values, found);
    if (!found)
        values.clear();
}

TDateTime TVeyDBTaskInfo::RuleSpan(const TVeyCommentDownloadRuleRec& rule) {
    int64_t days = 0;
    int64_t hours = 0;
    int64_t minutes = 0;
    int64_t seconds = 0;
    switch (rule.Unit) {
        case 0:
            seconds = rule.Count;
            break;
        case 1:
            minutes = rule.Count;
            break;
        case 2:
            hours = rule.Count;
            break;
        case 3:
            days = rule.Count;
            break;
        case 4:
            days = int64_t{rule.Count} * 7;
            break;
        case 5:
            days = int64_t{rule.Count} * 30;
            break;
        case 6:
            days = int64_t{rule.Count} * 365;
            break;
        default:
            return 0;
    }
    minutes += seconds / 60;
    seconds %= 60;
    hours += minutes / 60;
    minutes %= 60;
    days += hours / 24;
    hours %= 24;
    return static_cast<double>(days) + (hours * 3600 + minutes * 60 + seconds) / 86400.0;
}

void TVeyDBTaskInfo::DuePosts(const TVeyCommentDownloadRuleArray& rules,
                              const TVeyCommentDownloadPostArray& posts, TDateTime now,
                              QList<int32_t>& ids) {
    for (const TVeyCommentDownloadPostRec& post : posts) {
        const TDateTime age = now - post.Published;
        const TDateTime quiet = now - post.LastChecked;
        for (const TVeyCommentDownloadRuleRec& rule : rules) {
            if (rule.LowerDays < age && age < rule.UpperDays && quiet > RuleSpan(rule)) {
                ids.append(post.PostID);
                break;
            }
        }
    }
}
