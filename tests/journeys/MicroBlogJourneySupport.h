#pragma once

// What the micro-blog journeys share: the loopback service named to Quisset,
// the account wizard's pages, the service's transcript.

#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <chrono>
#include <cstdint>

class TFakeMicroBlogService;
struct TVeyMicroBlogAccountRec;
class TfrmKibNoteEditor;
class TfrmKibWizardMicroBlogAccount;

namespace journey {

// The service's hosts for Quisset, in the file it reads beside the user's data.
[[nodiscard]] bool PointQuissetAt(const TFakeMicroBlogService& fake);
// The service started, named to Quisset, and the account store open: a
// journey asserts it through ASSERT_NO_FATAL_FAILURE.
void ServeQuissetFrom(const TFakeMicroBlogService& fake);

// The account wizard's shown page by its object name.
[[nodiscard]] QString PageOf(TfrmKibWizardMicroBlogAccount& wizard);
[[nodiscard]] bool WaitPage(TfrmKibWizardMicroBlogAccount& wizard, const char* page,
                            std::chrono::milliseconds limit = std::chrono::seconds(90));

// The loopback service's script: a user, and the sign-in of one who holds
// a token (the program's consumer, the token and its secret).
[[nodiscard]] QJsonObject ScriptUser(const char* screen, const char* name);
[[nodiscard]] QJsonObject SignedInOAuth(const char* user, const char* token, const char* secret);

// A user's Twitter account on the service as the account wizard leaves it
// after the sign-in (its display name left alone when none is given).
void SetSignedInUser(TVeyMicroBlogAccountRec& account, const char* screen, const char* display,
                     const char* token, const char* secret);
// alice's, under that name; its id. The account journey may have added it in
// this run: its tokens are this service's then.
int32_t StoreAliceAccount(const QString& name);

// The note editor shown last; null when none is shown.
[[nodiscard]] TfrmKibNoteEditor* VisibleNoteEditor();
// The note editor that opens, awaited for ten seconds; null when none came.
[[nodiscard]] TfrmKibNoteEditor* OpenNoteEditor();
// One left open would be found by the next journey of the shard.
void CloseNoteEditors();
// The note's Publish with the account chosen in the Send To wizard, the
// wizard awaited.
void PublishNoteTo(TfrmKibNoteEditor& editor, int32_t account);

// "METHOD path" of each request the service took, in order.
[[nodiscard]] QStringList Transcript(const TFakeMicroBlogService& fake);

}  // namespace journey
