#pragma once

// One wizard's hold on the network task manager's single-listener events.
// The wizard's own tasks answer the wizard, each once; every other answer
// passes on to whoever listened before, who listens again when the wizard
// goes. A request the manager could not start answers as failed, after the
// request returned, with the reason.

#include "KibRoTaskError.h"
#include "KibRoTaskManager.h"

#include <QApplication>
#include <QHash>
#include <QSet>
#include <QString>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

// TEvent: the wizard's event record, with Code, TaskId, Status and Position.
template <class TEvent>
class TKibRoTaskWizardLink {
public:
    explicit TKibRoTaskWizardLink(TdmRoTaskManager& manager) : manager_(manager) {}
    ~TKibRoTaskWizardLink() {
        *alive_ = false;
        for (auto it = restore_.rbegin(); it != restore_.rend(); ++it)
            (*it)();
    }
    TKibRoTaskWizardLink(const TKibRoTaskWizardLink&) = delete;
    TKibRoTaskWizardLink& operator=(const TKibRoTaskWizardLink&) = delete;

    [[nodiscard]] TdmRoTaskManager& Manager() const { return manager_; }
    void SetSink(std::function<void(const TEvent&)> sink) { sink_ = std::move(sink); }
    void Deliver(const TEvent& event) const {
        if (sink_)
            sink_(event);
    }

    // Takes an event over; mine answers whether the call was the wizard's.
    template <class Mine, class... Args>
    void Take(std::function<void(Args...)>& event, Mine mine) {
        auto earlier = std::make_shared<std::function<void(Args...)>>(event);
        event = [earlier, mine = std::move(mine)](Args... args) {
            if (!mine(args...) && *earlier)
                (*earlier)(args...);
        };
        restore_.push_back([&event, earlier] { event = *earlier; });
    }

    // The task's id; a task the manager did not take (0) is answered as
    // failed under an id of its own, below every task id.
    int32_t Started(int32_t taskId, uint8_t code) {
        if (taskId == 0)
            return Refuse(code, manager_.HasMicroBlogManager()
                                    ? QStringLiteral("The microblog service did not take the "
                                                     "request.")
                                    : QStringLiteral("Microblog services are not available yet."));
        pending_.insert(taskId, code);
        return taskId;
    }
    // A task whose answer brings a list of people with pictures to fetch.
    int32_t StartedGroup(int32_t taskId, uint8_t code) {
        const int32_t id = Started(taskId, code);
        if (id == taskId)
            groups_.insert(taskId);
        return id;
    }
    int32_t Refuse(uint8_t code, const QString& text) {
        const int32_t id = --lastRefusedId_;
        Answer(code, id, kKibTaskFailed, text);
        return id;
    }
    [[nodiscard]] bool Waits(int32_t taskId) const { return pending_.contains(taskId); }
    // Whether the task is the wizard's and still waits; it then waits no more.
    bool Settle(int32_t taskId) {
        groups_.remove(taskId);
        return pending_.remove(taskId) > 0;
    }
    void Cancel(int32_t taskId) {
        const auto it = pending_.constFind(taskId);
        if (it == pending_.cend())
            return;
        // A task the manager stops completes as cancelled; one it no longer
        // holds is answered here.
        if (manager_.CancelMicroBlogTask(taskId))
            return;
        const uint8_t code = it.value();
        Settle(taskId);
        Answer(code, taskId, kKibTaskCancelled, {});
    }

    // A progress event of one of the wizard's tasks: WParam the position,
    // LParam the task.
    bool DeliverProgress(uint8_t code, WPARAM w, LPARAM l) const {
        const auto taskId = static_cast<int32_t>(l);
        if (!Waits(taskId))
            return false;
        TEvent event;
        event.Code = code;
        event.TaskId = taskId;
        event.Position = static_cast<int32_t>(w);
        Deliver(event);
        return true;
    }
    // A picture's answer, delivered as an event of that code once it is the
    // wizard's; false when it is not the wizard's.
    bool AnswerPicture(uint8_t code) {
        const TPictureAnswer answer = TakePicture();
        if (answer == TPictureAnswer::Deliver)
            DeliverPicture(code);
        return answer != TPictureAnswer::NotMine;
    }
    void DeliverPicture(uint8_t code) const {
        TEvent event;
        event.Code = code;
        Deliver(event);
    }
    // A group's answer, then the pictures of its list that arrived before it
    // (as events of pictureCode); the others answer as they arrive.
    void DeliverGroup(const TEvent& event, uint8_t pictureCode) {
        const int32_t arrived =
            GroupPictures(event.Status.Result == kKibTaskSucceeded, event.PictureCount);
        Deliver(event);
        for (int32_t i = 0; i < arrived; ++i)
            DeliverPicture(pictureCode);
    }
    // The dropped downloads answer nothing any more.
    void DropPictures() {
        picturesPending_ = 0;
        early_ = 0;
    }

private:
    // A group's answer with the pictures it queued: the number still to come.
    // Pictures without an address are answered while the manager queues
    // them, before the group's own answer: those arrived already.
    int32_t GroupPictures(bool succeeded, int32_t queued) {
        const int32_t early = std::exchange(early_, 0);
        if (!succeeded || queued <= 0)
            return 0;
        const int32_t arrived = std::min(early, queued);
        picturesPending_ += queued - arrived;
        return arrived;
    }
    // A picture's answer: not the wizard's, the wizard's now, or held until
    // its group's answer has reached the wizard.
    enum class TPictureAnswer { NotMine, Deliver, Held };
    TPictureAnswer TakePicture() {
        if (picturesPending_ > 0) {
            --picturesPending_;
            return TPictureAnswer::Deliver;
        }
        if (groups_.isEmpty())
            return TPictureAnswer::NotMine;
        ++early_;
        return TPictureAnswer::Held;
    }
    // Answered after the request returns, as the task manager answers.
    void Answer(uint8_t code, int32_t taskId, uint8_t result, const QString& text) {
        QTimer::singleShot(0, qApp, [this, alive = alive_, code, taskId, result, text] {
            if (!*alive)
                return;
            TEvent event;
            event.Code = code;
            event.TaskId = taskId;
            event.Status.Result = result;
            if (!text.isEmpty())
                event.Status.Error = CreateTaskErrorFromText(text, text);
            Deliver(event);
        });
    }

    TdmRoTaskManager& manager_;
    std::vector<std::function<void()>> restore_;
    // The wizard's tasks still waiting, with the event that answers each.
    QHash<int32_t, uint8_t> pending_;
    QSet<int32_t> groups_;
    int32_t picturesPending_ = 0;
    int32_t early_ = 0;
    std::function<void(const TEvent&)> sink_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    int32_t lastRefusedId_ = 0;
};
