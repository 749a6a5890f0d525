#pragma once

#include <memory>

class IKibPhotoBackupParts;
class TdmRoTaskManager;
struct TKibPhotoBackupEvents;

// The ribbon's photo backup: the backup wizard over the network task
// manager and the web albums of the storage tree. Sets the main functions'
// runner; run after each sign-in, once the task manager and the storage
// module exist.
void HookKibPhotoBackupWizard();

// The backup wizard's parts: the storage module's web albums (list kind 6)
// and the task manager's backup. The storage module must exist.
[[nodiscard]] std::unique_ptr<IKibPhotoBackupParts> MakeKibPhotoBackupParts(
    TdmRoTaskManager& manager);

// Hands the task manager's backup events on to the parts' events, each
// looked up when it fires.
void ForwardKibPhotoBackupEvents(TKibPhotoBackupEvents& events, IKibPhotoBackupParts& parts);
