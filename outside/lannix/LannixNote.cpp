#include "LannixNote.h"

#include "FbDatabase.h"
#include "LannixCipher.h"
#include "LannixMicroBlogAccount.h"
#include "LannixRoot.h"

void TLannix::GetNote(ILannixNote** result) {
    const auto session = Session();
    HandOutDomain<ILannixNote>(session ? MakeInterfaced<TLannixNote>(session) : nullptr, result);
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
        TFbQuery q(c);
        q.SetSQL(QStringLiteral(
            "insert into JEB_VKD_NOTE (CVKDN_CONTENT, CVKDN_CONTENT_HASH, CVKDN_PRIORITY, "
            "CVKDN_OWN_NOTE) values (:CONTENT, :HASH, 0, :OWN) returning CVKDN_ID"));
        const QString content = Note.Content.isEmpty() ? Note.Title : Note.Content;
        q.SetParam(QStringLiteral("CONTENT"), content);
        q.SetParam(QStringLiteral("HASH"),
                   content.isEmpty() ? QVariant() : QVariant(LannixCipher::TextSHA1(content)));
        q.SetParam(QStringLiteral("OWN"), Note.OwnNote ? QStringLiteral("Y") : QStringLiteral("N"));
        q.Execute();
        post.NoteId = q.Eof() ? 0 : q.Field(0).toInt();
        WriteMicroBlogPost(c, post, done.NewPostTarget);
        done.Added = true;
        done.NoteId = post.NoteId;
        done.PostId = post.PostId;
    });
    if (Result.Result == 0)
        Inserted = done;
}
