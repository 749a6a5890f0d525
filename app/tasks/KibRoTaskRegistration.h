#pragma once

#include "KibFrameMyArticle.h"

#include <functional>
#include <memory>

class QWidget;
class TVeyTaskList;
class TdmRoTaskManager;

// What the program gives the network task manager and does with it.
struct TKibRoTaskManagerLinks {
    // The blog task controller's outbox, into which the publish jobs are
    // mirrored.
    std::function<TVeyTaskList*()> Outbox;
    // Run after the module is made and before it is freed: the program links
    // the other areas to it.
    std::function<void(TdmRoTaskManager& Module)> Made;
    std::function<void()> Freeing;
};

// Puts the module into the program's creation list.
void RegisterRoTaskManager(TKibRoTaskManagerLinks Links);

// The outbox page's job grid over the module's job list; null while there is
// no module or job list.
[[nodiscard]] std::unique_ptr<TframMyArticle::IOutboxJobs> MakeRoTaskOutboxJobs(QWidget* Page);
