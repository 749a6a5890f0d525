#pragma once

// The window's way into the article data module and the blog task
// controller. Kept apart from the window: their records and the network task
// manager's cannot meet in one source file.

class QWidget;
class IKibPublishing;
struct TKibEditorPublishRequest;

[[nodiscard]] bool EditorHasWebDiaryAccount();
// Offers the account set-up; true when an account was made.
bool EditorOfferWebDiaryAccount(const IKibPublishing* publishing, QWidget* owner);
// Raises what publishing raises (EKibNotAvailable while nothing serves it or
// publishing is null).
bool EditorPublishThroughController(const IKibPublishing* publishing, QWidget* owner,
                                    const TKibEditorPublishRequest& request);
