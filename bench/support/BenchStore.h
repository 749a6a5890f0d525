#pragma once

#include "FbDatabase.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>
#include <QVariant>

#include <cstdint>

// A grown user's rows, as the program writes them, for the benches that
// start or load over a real store: entries dated over the last years in the
// store's first collection, and failed publish jobs, one per entry id.

// The store's first collection; a new store has none until the program's
// first start adds them.
inline int64_t BenchFirstGroup(TFbConnection& c) {
    {
        TFbQuery q(c);
        q.SetSQL(QStringLiteral(
            "select first 1 CVKDAG_ID from JEB_VKD_ARTICLE_GROUP order by CVKDAG_ID"));
        q.Open();
        if (!q.Eof())
            return q.Field(0).toLongLong();
    }
    c.ExecuteImmediate(QStringLiteral(
        "insert into JEB_VKD_ARTICLE_GROUP (CVKDAG_ID, CVKDAG_NAME, CVKDAG_TYPE) values (1, "
        "'Journal', 0)"));
    return 1;
}

inline QString BenchEntryTitle(int i) {
    return QStringLiteral("Entry %1 of the grown store").arg(i);
}

inline QDate BenchEntryDay(int i) {
    return QDate::currentDate().addDays(-(i % 1500));
}

// Entries 100000 + i, in no category and never shared.
inline void BenchFillEntries(TFbConnection& c, int count) {
    const int64_t group = BenchFirstGroup(c);
    TFbQuery q(c);
    q.SetSQL(QStringLiteral(
        "insert into JEB_VKD_ARTICLE (CVKDAR_ID, CVKDAR_ARTICLE_DATE, CVKDAR_ARTICLE_TITLE, "
        "CVKDAR_ARTICLE_TEXT, CVKDAR_ARTICLE_TYPE, CVKDAR_GUID, CVKDAR_CVKDAG_ID, "
        "CVKDAR_DATE_MODIFIED, CVKDAR_TIME_MODIFIED) values (:ID, :DAY, :TITLE, :TEXT, 0, :GUID, "
        ":GRP, :DAY, :AT)"));
    for (int i = 0; i < count; ++i) {
        const int64_t id = 100000 + i;
        const QString title = BenchEntryTitle(i);
        q.SetParam(QStringLiteral("ID"), QVariant::fromValue<qlonglong>(id));
        q.SetParam(QStringLiteral("DAY"), BenchEntryDay(i));
        q.SetParam(QStringLiteral("TITLE"), title);
        q.SetParam(QStringLiteral("TEXT"),
                   QStringLiteral("<p>%1: a paragraph of the entry.</p>").arg(title));
        q.SetParam(QStringLiteral("GUID"),
                   QStringLiteral("BENCH%1").arg(id, 27, 10, QLatin1Char('0')));
        q.SetParam(QStringLiteral("GRP"), QVariant::fromValue<qlonglong>(group));
        q.SetParam(QStringLiteral("AT"), QTime(9 + i % 10, i % 60));
        q.Execute();
    }
}

// Failed publish jobs of the entries 100000 + i: they stay in the list and
// start nothing.
inline void BenchFillJobs(TFbConnection& c, int count) {
    TFbQuery q(c);
    q.SetSQL(QStringLiteral(
        "insert into JEB_VKD_ROTASK_JOB (CVKDNJ_ID, CVKDNJ_TYPE, CVKDNJ_REFERENCE_ID, "
        "CVKDNJ_DESCRIPTION, CVKDNJ_TARGET_NAME, CVKDNJ_START_TIME, CVKDNJ_STATUS, "
        "CVKDNJ_ADDTIONAL_INFO, CVKDNJ_FAILED_REASON) values (gen_id(JEB_VKD_ROTASK_JOB_GEN, 1), "
        "100, :REF, :TITLE, 'My blog', :AT, 2, '', 'The blog did not answer.')"));
    for (int i = 0; i < count; ++i) {
        q.SetParam(QStringLiteral("REF"), QVariant::fromValue<qlonglong>(100000 + i));
        q.SetParam(QStringLiteral("TITLE"), BenchEntryTitle(i));
        q.SetParam(QStringLiteral("AT"), QDateTime(BenchEntryDay(i), QTime(9, 0)));
        q.Execute();
    }
}
