#include "LannixNote.h"

#include "FbDatabase.h"
#include "LannixCipher.h"
#include "LannixMicroBlogAccount.h"
#include "LannixQuery.h"
#include "LannixRichContentIntf.h"
#include "LannixRoot.h"

void TLannix::GetNote(ILannixNote** result) {
    const auto session = Session();
    HandOutDomain<ILannixNote>(session ? MakeInterfaced<TLannixNote>(session) : nullptr, result);
}

namespace {

// A note keeps one text: the content, or the title when it has none.
void BindNote(TFbQuery& q, const TJovNoteInfoRec& note) {
    const QString content = note.Content.isEmpty() ? note.Title : note.Content;
    BindParams(
        q, {{"CONTENT", content.isEmpty() ? QVariant() : QVariant(content)},
            {"HASH", content.isEmpty() ? QVariant() : QVariant(LannixCipher::TextSHA1(content))},
            {"OWN", note.OwnNote ? QStringLiteral("Y") : QStringLiteral("N")}});
}

// The new note's id; 0 when the store gave none.
int32_t InsertNoteRow(TFbConnection& c, const TJovNoteInfoRec& note) {
    TFbQuery q(c);
    q.SetSQL(QStringLiteral(
        "insert into JEB_VKD_NOTE (CVKDN_CONTENT, CVKDN_CONTENT_HASH, CVKDN_PRIORITY, "
        "CVKDN_OWN_NOTE) values (:CONTENT, :HASH, :PRIORITY, :OWN) returning CVKDN_ID"));
    BindNote(q, note);
    q.SetParam(QStringLiteral("PRIORITY"), int(note.Priority));
    q.Execute();
    return q.Eof() ? 0 : q.Field(0).toInt();
}

void Execute(TFbConnection& c, const QString& sql, int32_t noteId) {
    TFbQuery q(c);
    RunQuery(q, sql, {{"ID", noteId}});
}

// The note's tags and photos become the record's: what the user unticked or
// removed goes.
void ReplaceTagsAndPictures(TFbConnection& c, const TJovNoteInfoRec& note) {
    Execute(c, QStringLiteral("delete from JEB_VKD_NOTE_TAG where CVKDNT_CVKDN_ID = :ID"),
            note.NoteId);
    for (const TVeyTagInfoRec& tag : note.Tags)
        FileNoteUnderTag(c, note.NoteId, tag.Name);
    Execute(c,
            QStringLiteral("delete from JEB_VKD_REFERENCE_LINKS where CVKDRL_REFERER_TYPE = %1 "
                           "and CVKDRL_REFERER_ID = :ID")
                .arg(kLannixResourceNote),
            note.NoteId);
    QList<int32_t> linked;
    for (const TKibResourceInfoRec& picture : note.Pictures) {
        if (picture.RefereeType != kLannixResourcePhoto || linked.contains(picture.RefereeId))
            continue;
        linked.append(picture.RefereeId);
        TFbQuery q(c);
        RunQuery(
            q,
            QStringLiteral(
                "insert into JEB_VKD_REFERENCE_LINKS (CVKDRL_REFERER_TYPE, CVKDRL_REFERER_ID, "
                "CVKDRL_REFEREE_TYPE, CVKDRL_REFEREE_ID, CVKDRL_DESCRIPTION) values (:OWNER_TYPE, "
                ":ID, :KIND, :PHOTO, :DESCRIPTION)"),
            {{"OWNER_TYPE", int(kLannixResourceNote)},
             {"ID", note.NoteId},
             {"KIND", int(kLannixResourcePhoto)},
             {"PHOTO", picture.RefereeId},
             {"DESCRIPTION",
              picture.Description.isEmpty() ? QVariant() : QVariant(picture.Description)}});
    }
}

}  // namespace

int32_t TLannixNote::InsertNote(const TJovNoteInfoRec& Note, TJovExecResultRec& Result) {
    int32_t id = 0;
    Run(Result, [&](TFbConnection& c) {
        id = InsertNoteRow(c, Note);
        if (id <= 0)
            throw ELannixError(QStringLiteral("The note was not stored."));
        TJovNoteInfoRec stored = Note;
        stored.NoteId = id;
        ReplaceTagsAndPictures(c, stored);
    });
    return Result.Result == 0 ? id : 0;
}

void TLannixNote::UpdateNote(const TJovNoteInfoRec& Note, TJovExecResultRec& Result) {
    Run(Result, [&](TFbConnection& c) {
        TFbQuery q(c);
        q.SetSQL(QStringLiteral(
            "update JEB_VKD_NOTE set CVKDN_CONTENT = :CONTENT, CVKDN_CONTENT_HASH = :HASH, "
            "CVKDN_OWN_NOTE = :OWN, CVKDN_PRIORITY = :PRIORITY where CVKDN_ID = :ID"));
        BindNote(q, Note);
        BindParams(q, {{"PRIORITY", int(Note.Priority)}, {"ID", Note.NoteId}});
        q.Execute();
        if (q.RowsAffected() == 0)
            throw ELannixError(QStringLiteral("The note %1 does not exist.").arg(Note.NoteId));
        ReplaceTagsAndPictures(c, Note);
    });
}

bool TLannixNote::DeleteNote(int32_t NoteId) {
    bool deleted = false;
    const bool ran = Run([&](TFbConnection& c) {
        // The note's tags and messages go with it (the schema cascades);
        // its photo links are ours to remove.
        Execute(c,
                QStringLiteral("delete from JEB_VKD_REFERENCE_LINKS where CVKDRL_REFERER_TYPE = "
                               "%1 and CVKDRL_REFERER_ID = :ID")
                    .arg(kLannixResourceNote),
                NoteId);
        TFbQuery q(c);
        RunQuery(q, QStringLiteral("delete from JEB_VKD_NOTE where CVKDN_ID = :ID"),
                 {{"ID", NoteId}});
        deleted = q.RowsAffected() > 0;
    });
    return ran && deleted;
}

void TLannixNote::InsertMicroBlogNote(const TJovNoteInfoRec& Note, bool Merge,
                                      TJovNoteInsertResultRec& Inserted,
                                      TJovExecResultRec& Result) {
    Inserted = TJovNoteInsertResultRec{};
    if (Note.Posts.size() != 1) {
        Result = TJovExecResultRec{};
        Result.Result = 1;
        Result.Error.ErrorMessage = QStringLiteral("A micro-blog note carries one post.");
        return;
    }
    TJovNoteInsertResultRec done;
    Run(Result, [&](TFbConnection& c) {
        TVeyMicroBlogPostRec post = Note.Posts.first();
        // Merging keeps what the account has; the backups overlap.
        if (Merge && MicroBlogPostExists(c, post.AccountId, post.ServerId))
            return;
        post.NoteId = InsertNoteRow(c, Note);
        WriteMicroBlogPost(c, post, done.NewPostTarget);
        done.Added = true;
        done.NoteId = post.NoteId;
        done.PostId = post.PostId;
    });
    if (Result.Result == 0)
        Inserted = done;
}
