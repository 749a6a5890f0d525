#include "JovMyNotes.h"

#include <QWidget>

namespace {

std::unique_ptr<TJovMyNotes> gMyNotes;

std::function<void(int32_t)>& OpenNoteHandler() {
    static std::function<void(int32_t)> handler;
    return handler;
}

const char* const kNoteFrames[] = {"framNoteStatus", "framNoteTag", "framMicroBlogAccount"};

}  // namespace

TJovNoteViewController::TJovNoteViewController(uint8_t kind) : TJovModuleViewController(kind) {
    NavigationDisplay()->SetControl(
        NewEmptyNamedFrame(QString::fromLatin1(kNoteFrames[kind < 3 ? kind : 0])));
}

TJovNoteViewController::~TJovNoteViewController() {
    delete NavigationDisplay()->GetControl();
}

TJovMyNotes::TJovMyNotes()
    : supported_{{QStringLiteral("MicroBlogAccountView"), 2, QString(), false},
                 {QStringLiteral("NoteTagView"), 1, QString(), false}},
      list_([](uint16_t kind) -> TJovModuleViewController* {
          return kind <= 2 ? new TJovNoteViewController(static_cast<uint8_t>(kind)) : nullptr;
      }) {}

TJovMyNotes::~TJovMyNotes() = default;

void TJovMyNotes::ApplyMicroBlogAccount(int32_t account) {
    for (int i = 0; i < list_.Count(); ++i) {
        auto* view = static_cast<TJovNoteViewController*>(list_.View(i));
        if (!view || view->Kind() != 2 || !view->Active() || view->ShownAccount != account)
            continue;
        switch (view->ShownListType) {
            case 6:
            case 7:
            case 8:
            case 10:
            case 11:
            case 12:
                view->ApplySelection();
                break;
            default:
                break;
        }
    }
}

void TJovMyNotes::OpenNote(int32_t noteId, int32_t, int32_t) {
    if (OpenNoteHandler())
        OpenNoteHandler()(noteId);
}

void TJovMyNotes::SetOpenNoteHandler(std::function<void(int32_t)> handler) {
    OpenNoteHandler() = std::move(handler);
}

TJovMyNotes* JovMyNotes() {
    return gMyNotes.get();
}

void SetJovMyNotes(std::unique_ptr<TJovMyNotes> module) {
    std::unique_ptr<TJovMyNotes> old = std::exchange(gMyNotes, nullptr);
    old.reset();
    gMyNotes = std::move(module);
}

bool TJovMyNotes::SaveNote(TJovNoteInfoRec&, QString& error) {
    error = QStringLiteral("Error saving note.");
    return false;
}
