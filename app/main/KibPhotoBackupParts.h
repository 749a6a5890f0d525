#pragma once

// The ribbon's photo backup: the backup wizard over the network task
// manager and the web albums of the storage tree. Sets the main functions'
// runner; run after each sign-in, once the task manager and the storage
// module exist.
void HookKibPhotoBackupWizard();
