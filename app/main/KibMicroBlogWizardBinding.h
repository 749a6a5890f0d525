#pragma once

#include <memory>

class IKibMicroBlogWizardTasks;
class TdmRoTaskManager;

// Binds the micro-blog account wizard to the network task manager and the
// program's "add micro-blog account" command.
void HookMicroBlogAccountWizard();
// The wizard's requests over the task manager, for the time of one wizard.
[[nodiscard]] std::unique_ptr<IKibMicroBlogWizardTasks> MakeMicroBlogWizardTasks(
    TdmRoTaskManager& manager);
