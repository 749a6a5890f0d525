#pragma once

// What the micro-blog journeys share: the loopback service named to Quisset,
// the account wizard's pages, the service's transcript.

#include <QString>
#include <QStringList>
#include <chrono>

class TFakeMicroBlogService;
class TfrmKibNoteEditor;
class TfrmKibWizardMicroBlogAccount;

namespace journey {

// The service's hosts for Quisset, in the file it reads beside the user's data.
[[nodiscard]] bool PointQuissetAt(const TFakeMicroBlogService& fake);

// The account wizard's shown page by its object name.
[[nodiscard]] QString PageOf(TfrmKibWizardMicroBlogAccount& wizard);
[[nodiscard]] bool WaitPage(TfrmKibWizardMicroBlogAccount& wizard, const char* page,
                            std::chrono::milliseconds limit = std::chrono::seconds(90));

// The note editor shown last; null when none is shown.
[[nodiscard]] TfrmKibNoteEditor* VisibleNoteEditor();
// The note editor that opens, awaited for ten seconds; null when none came.
[[nodiscard]] TfrmKibNoteEditor* OpenNoteEditor();
// One left open would be found by the next journey of the shard.
void CloseNoteEditors();

// "METHOD path" of each request the service took, in order.
[[nodiscard]] QStringList Transcript(const TFakeMicroBlogService& fake);

}  // namespace journey
