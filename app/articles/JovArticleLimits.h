#pragma once

// The lengths of the store's article columns that the editor's boxes feed,
// in characters. A box refuses more, and a save checks again, so a longer
// text (set by a program, imported) is named before the store refuses it.

#include "LannixArticleIntf.h"

#include <QList>
#include <QString>

inline constexpr int kArticleTitleMaxLength = 254;
inline constexpr int kArticleSlugMaxLength = 200;
inline constexpr int kArticlePasswordMaxLength = 250;
inline constexpr int kArticleTagMaxLength = 200;

// "The title holds at most 254 characters; this one has 300."
[[nodiscard]] inline QString FieldTooLongText(const QString& field, int limit, qsizetype length) {
    return QStringLiteral("The %1 holds at most %2 characters; this one has %3.")
        .arg(field)
        .arg(limit)
        .arg(length);
}

// The first field of the article over its column's length, described as
// above; empty when all fit. field names which one ("title", "slug",
// "password", "tag").
[[nodiscard]] inline QString ArticleFieldTooLong(const TJovArticleInfoRec& article,
                                                 QString* field = nullptr) {
    struct TBound {
        const char* Name;
        const QString* Text;
        int Limit;
    };
    QList<TBound> bounds = {{"title", &article.Title, kArticleTitleMaxLength},
                            {"slug", &article.Slug, kArticleSlugMaxLength},
                            {"password", &article.PostPassword, kArticlePasswordMaxLength}};
    for (const TVeyTagInfoRec& tag : article.Tags)
        bounds.append({"tag", &tag.Name, kArticleTagMaxLength});
    for (const TBound& bound : bounds) {
        if (bound.Text->size() <= bound.Limit)
            continue;
        if (field)
            *field = QString::fromLatin1(bound.Name);
        return FieldTooLongText(QString::fromLatin1(bound.Name), bound.Limit, bound.Text->size());
    }
    return {};
}
