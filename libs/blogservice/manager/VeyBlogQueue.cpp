#include "VeyBlogQueue.h"

#include "Exception.h"
#include "OskelleLog.h"

#include <cxxabi.h>
#include <typeinfo>

namespace {

QString ClassNameOf(const TObject& object) {
    const char* mangled = typeid(object).name();
    int status = 0;
    char* plain = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    const QString name = QString::fromLatin1(status == 0 && plain ? plain : mangled);
    std::free(plain);
    return name;
}

}  // namespace

TVeyTaskRecordQueue::~TVeyTaskRecordQueue() = default;

void TVeyTaskRecordQueue::RemoveTasksByKey(int32_t key, bool all) {
    std::vector<std::unique_ptr<TObject>> removed = ExtractIf([key, all](TObject* item) {
        const auto* task = dynamic_cast<TVeyBlogTaskInQueue*>(item);
        return all || (task && task->TaskKey() == key);
    });
    for (std::unique_ptr<TObject>& item : removed) {
        auto* task = dynamic_cast<TVeyBlogTaskInQueue*>(item.get());
        if (!task || task->TaskKey() != key || !onRemove_)
            continue;
        try {
            onRemove_(*task);
        } catch (...) {
            qCWarning(lcOskelle, "The handler of a removed task %d failed: %s", key,
                      qPrintable(CurrentExceptionText()));
        }
    }
}

int32_t TVeyTaskRecordQueue::NextTaskKey() {
    Lock();
    const auto* task = dynamic_cast<TVeyBlogTaskInQueue*>(GetItem(Count() - 1));
    const int32_t key = task ? task->TaskKey() : -1;
    Unlock();
    return key;
}

uint8_t TVeyTaskRecordQueue::CurrentTaskKind() const {
    return current_ ? current_->Kind() : 0;
}

void TVeyTaskRecordQueue::FreeCurrentTask() noexcept {
    try {
        current_.reset();
    } catch (...) {
        qCWarning(lcOskelle, "Freeing the current task failed: %s",
                  qPrintable(CurrentExceptionText()));
    }
}

void TVeyTaskRecordQueue::SetCurrent(std::unique_ptr<TVeyBlogTaskInQueue> task) {
    current_ = std::move(task);
}

template <class Task>
void TVeyTaskRecordQueue::ReadCurrent(typename Task::TRequest& request, const char* name) const {
    const auto* task = dynamic_cast<const Task*>(current_.get());
    if (!task)
        throw Exception(QString::fromLatin1(name) + QStringLiteral(" Cast Error"));
    request = task->Request;
}

void TVeyBlogQueue::AddTask(std::unique_ptr<TVeyBlogTaskInQueue> task, bool urgent) {
    if (!task)
        return;
    if (!directInsert_ && onForward_) {
        onForward_(std::move(task), urgent);
        return;
    }
    if (!directInsert_)
        qCDebug(lcOskelle, "No forwarding set; task %d is queued directly", task->TaskKey());
    if (urgent)
        PushBack(std::move(task));
    else
        PushFront(std::move(task));
}

TVeySlotGuard TVeyBlogQueue::PeekCurrentTask(const TStopQuery& stopped) {
    std::unique_ptr<TObject> item = Pop(stopped);
    if (!item)
        throw Exception(QStringLiteral("PeekCurrentTask Object is nil"));
    TVeySlotGuard slot(*this);
    auto* task = dynamic_cast<TVeyBlogTaskInQueue*>(item.get());
    if (!task)
        throw Exception(QStringLiteral("PeekCurrentTask Cast Error, ") + ClassNameOf(*item));
    item.release();
    SetCurrent(std::unique_ptr<TVeyBlogTaskInQueue>(task));
    return slot;
}

bool TVeyBlogQueue::PeekSpecTypeTask(uint8_t kind) {
    wantedKind_ = kind;
    std::unique_ptr<TObject> item = TakeAccepted();
    if (!item)
        return false;
    auto* task = dynamic_cast<TVeyBlogTaskInQueue*>(item.get());
    if (!task)
        throw Exception(QStringLiteral("PeekSpecTypeTask Cast Error, ") + ClassNameOf(*item));
    item.release();
    SetCurrent(std::unique_ptr<TVeyBlogTaskInQueue>(task));
    return true;
}

bool TVeyBlogQueue::Accepts(TObject* item) {
    const auto* task = dynamic_cast<TVeyBlogTaskInQueue*>(item);
    return task && task->Kind() == wantedKind_;
}

#define VEY_DEFINE_ADD_READ(K, Class, Rec, Name)          \
    void TVeyBlogQueue::Add##Name(const Rec& request) {   \
        AddTask(std::make_unique<Class>(request), false); \
    }                                                     \
    void TVeyBlogQueue::Read##Name(Rec& request) const {  \
        ReadCurrent<Class>(request, #Name);               \
    }
VEY_BLOG_TASK_KINDS(VEY_DEFINE_ADD_READ)
#undef VEY_DEFINE_ADD_READ

void TVeyUploadMediaQueue::AddUploadMediaFile(const TVeyTaskUploadMediaFileRec& request) {
    PushFront(std::make_unique<TVeyFUploadMediaFile>(request));
}

TVeySlotGuard TVeyUploadMediaQueue::TakeCurrentTask(const TStopQuery& stopped) {
    std::unique_ptr<TObject> item = Pop(stopped);
    if (!item)
        return {};
    TVeySlotGuard slot(*this);
    auto* task = dynamic_cast<TVeyBlogTaskInQueue*>(item.get());
    if (!task) {
        qCWarning(lcOskelle, "The upload queue held a %s", qPrintable(ClassNameOf(*item)));
        return {};
    }
    item.release();
    SetCurrent(std::unique_ptr<TVeyBlogTaskInQueue>(task));
    return slot;
}

void TVeyUploadMediaQueue::GetUploadMediaFile(TVeyTaskUploadMediaFileRec& request) const {
    ReadCurrent<TVeyFUploadMediaFile>(request, "GetUploadMediaFile");
}
