/*
 * Holds the single note module behind a global pointer, with the views its list makes and the
 * notes saved last. SaveNote() writes to the Lannix store first, and only after success passes the
 * note to the active views and the recent list. Opening a note goes through one handler shared by
 * the whole process, which stays set when the module is replaced.
 */
#include "JovMyNotes.h"

#include "CoreLog.h"
#include "KibDataTavrickDB.h"
#include "LannixNoteIntf.h"

#include <QWidget>
#include <algorithm>

namespace {

std::unique_ptr<TJovMyNotes> gMyNotes;

std::function<void(int32_t)>& OpenNoteHandler() {
    static std::function<void(int32_t)> handler;
    return handler;
}

const char* const kNoteFrames[] = {"framNoteStatus", "framNoteTag", "framMicroBlogAccount"};

}  // namespace

TJovNoteViewController::TJovNoteViewController(uint8_t kind) : TJovModuleViewController(kind) {
    // The range check keeps the array index valid: kind 1 gives "framNoteTag", while 3 or more
    // falls back to entry 0.
    NavigationDisplay()->SetControl(
        NewEmptyNamedFrame(QString::fromLatin1(kNoteFrames[kind < 3 ? kind : 0])));
}

TJovNoteViewController::~TJovNoteViewController() {
    delete NavigationDisplay()->GetControl();
}

// A note already shown is replaced in place and keeps its position; a new one goes to the end. The
// focus is reported in both cases.
void TJovNoteViewController::AddNoteToView(const TJovNoteInfoRec& note) {
    const auto shown = std::find_if(Notes.begin(), Notes.end(), [&](const TJovNoteInfoRec& n) {
        return n.NoteId == note.NoteId;
    });
    if (shown == Notes.end())
        Notes.append(note);
    else
        *shown = note;
    DoFocusChanged();
}

TJovMyNotes::TJovMyNotes()
    : supported_{{QStringLiteral("MicroBlogAccountView"), 2, QString(), false},
                 {QStringLiteral("NoteTagView"), 1, QString(), false}},
      list_([](uint16_t kind) -> TJovModuleViewController* {
          // The check runs on the 16-bit kind before the cast, since 256 would otherwise narrow to
          // 0 and yield a view. The casts of list_ entries elsewhere rely on this factory making
          // nothing but TJovNoteViewController.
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
    // Emptying the global first means that code reached from the old module's destructor gets null
    // from JovMyNotes(), not a module being destroyed or the new one.
    std::unique_ptr<TJovMyNotes> old = std::exchange(gMyNotes, nullptr);
    old.reset();
    gMyNotes = std::move(module);
}

bool TJovMyNotes::SaveNote(TJovNoteInfoRec& note, QString& error) {
    IPtr<ILannixNote> domain;
    if (IPtr<ILannix>& root = LannixRoot())
        root->GetNote(domain.put());
    TJovExecResultRec result;
    int32_t id = note.NoteId;
    if (domain && note.NoteId != 0)
        domain->UpdateNote(note, result);
    else if (domain)
        id = domain->InsertNote(note, result);
    // Without a store root, domain stays null and counts as a failure, as does an insert that
    // returns 0. The caller's note keeps its id and neither the views nor the recent list change.
    if (!domain || result.Result != 0 || id <= 0) {
        // The user sees the short text; the layer's reason goes to the log.
        qCWarning(lcCore) << "note" << note.NoteId << "not saved:"
                          << (domain ? result.Error.ErrorMessage : QStringLiteral("no store"));
        error = QStringLiteral("Error saving note.");
        return false;
    }
    // The id must be set before the views are told, because AddNoteToView() and AddRecentNote()
    // match rows by it.
    note.NoteId = id;
    for (int i = 0; i < list_.Count(); ++i) {
        auto* view = static_cast<TJovNoteViewController*>(list_.View(i));
        if (view && view->Active() && view->Kind() != 2)
            view->AddNoteToView(note);
    }
    AddRecentNote(note);
    return true;
}

// Rebuilds the list with the note in front, skipping its older entry. With ten notes held, saving
// one of them again keeps ten; a new id drops the last.
void TJovMyNotes::AddRecentNote(const TJovNoteInfoRec& note) {
    QList<TJovNoteInfoRec> recent{note};
    for (const TJovNoteInfoRec& old : std::as_const(recent_)) {
        if (recent.size() >= kRecentNotes)
            break;
        if (old.NoteId != note.NoteId)
            recent.append(old);
    }
    recent_ = std::move(recent);
}
