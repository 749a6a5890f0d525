#include "LannixNote.h"

#include "FbDatabase.h"
#include "LannixCipher.h"
#include "LannixMicroBlogAccount.h"
#include "LannixRoot.h"

void TLannix::GetNote(ILannixNote** result) {
    const auto session = Session();
    HandOutDomain<ILannixNote>(session ? MakeInterfaced<TLannixNote>(session) : nullptr, result);
}

namespace {

// A note keeps one text: the content, or the title when it has none.
void BindNote(TFbQuery& q, const TJovNoteInfoRec& note) {
    const QString content = note.Content.isEmpty() ? note.Title : note.Content;
    q.SetParam(QStringLiteral("CONTENT"), content.isEmpty() ? QVariant() : QVariant(content));
    q.SetParam(QStringLiteral("HASH"),
               content.isEmpty() ? QVariant() : QVariant(LannixCipher::TextSHA1(content)));
    q.SetParam(QStringLiteral("OWN"), note.OwnNote ? QStringLiteral("Y") : QStringLiteral("N"));
}

// The new note's id; 0 when the store gave none.
int32_t InsertNoteRow(TFbConnection& c, const TJovNoteInfoRec& note) {
    TFbQuery q(c);
    q.SetSQL(QStringLiteral(
        "insert into JEB_VKD_NOTE (CVKDN_CONTENT, CVKDN_CONTENT_HASH, CVKDN_PRIORITY, "
        "CVKDN_OWN_NOTE) values (:CONTENT, :HASH, 0, :OWN) returning CVKDN_ID"));
    BindNote(q, note);
    q.Execute();
    return q.Eof() ? 0 : q.Field(0).toInt();
}

}  // namespace

int32_t TLannixNote::InsertNote(const TJovNoteInfoRec& Note, TJovExecResultRec& Result) {
    int32_t id = 0;
    Run(Result, [&](TFbConnection& c) {
        id = InsertNoteRow(c, Note);
        if (id <= 0)
            throw ELannixError(QStringLiteral("The note was not stored."));
    });
    return Result.Result == 0 ? id : 0;
}

void TLannixNote::UpdateNote(const TJovNoteInfoRec& Note, TJovExecResultRec& Result) {
    Run(Result, [&](TFbConnection& c) {
        TFbQuery q(c);
        q.SetSQL(QStringLiteral(
            "update JEB_VKD_NOTE set CVKDN_CONTENT = :CONTENT, CVKDN_CONTENT_HASH = :HASH, "
            "CVKDN_OWN_NOTE = :OWN where CVKDN_ID = :ID"));
        BindNote(q, Note);
        q.SetParam(QStringLiteral("ID"), Note.NoteId);
        q.Execute();
        if (q.RowsAffected() == 0)
            throw ELannixError(QStringLiteral("The note %1 does not exist.").arg(Note.NoteId));
    });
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
