#pragma once

#include "BlogSideFixture.h"
#include "DataSet.h"
#include "FbDatabase.h"
#include "KibDataMyArticle.h"
#include "KibDataTavrickDB.h"
#include "KibLibDlg.h"
#include "KibLibraryLoader.h"
#include "LannixTestStore.h"
#include "TestWidgetApp.h"

#include <gtest/gtest.h>
#include <QTemporaryDir>

// The blog-side fixture on a copy of the test store, opened as the program
// opens it: the database module's connection, the task layer's root and the
// blog tree of the article data module. Message boxes are answered by
// Answer and recorded in Shown. Everything is put back afterwards.
class BlogSideStore : public ::testing::Test {
protected:
    void SetUp() override {
        (void)EnsureWidgetTestApp();
        TLannixTestStore::LoadSystemService();
        path_ = TLannixTestStore::CopyTo(dir_.path(), QStringLiteral("Journal.JOV"));
        {
            TFbConnection connection;
            connection.Open(path_);
            connection.Transaction().Start();
            for (const QString& sql : BlogSideFixture(PostDate()))
                connection.ExecuteImmediate(sql);
            connection.Close();
        }
        savedRoot_ = LannixRoot();
        (void)LoadServiceLibrary(QStringLiteral("Lannix.dll"));
        auto database = std::make_unique<TdmTavrickDB>();
        ASSERT_EQ(database->Login(path_, QString::fromLatin1(TLannixTestStore::kPassword), false),
                  0);
        SetdmTavrickDB(std::move(database));
        SetdmMyArticle(std::make_unique<TdmMyArticle>());
        dmMyArticle()->Reload();
        SetKibMessageAnswerHook([this](const TKibMessageRequest& request) {
            Shown.append(request.Text);
            return TKibMessageAnswer{Answer, false};
        });
    }

    void TearDown() override {
        SetKibMessageAnswerHook({});
        SetdmMyArticle(nullptr);
        SetdmTavrickDB(nullptr);
        LannixRoot() = savedRoot_;
    }

    // The post date of every fixture post, as SQL.
    [[nodiscard]] virtual QString PostDate() const { return QStringLiteral("current_date"); }

    // Runs a statement on the program's connection and commits it.
    static void Execute(const QString& sql) {
        TFbQuery q(dmTavrickDB()->Connection());
        q.SetSQL(sql);
        q.Execute();
        dmTavrickDB()->Connection().Transaction().CommitRetaining();
    }

    [[nodiscard]] static QVariant Scalar(const QString& sql) {
        TFbQuery q(dmTavrickDB()->Connection());
        q.SetSQL(sql);
        q.Open();
        return q.Eof() ? QVariant() : q.Field(0);
    }

    int Answer = IDYES;
    QStringList Shown;
    QTemporaryDir dir_;
    QString path_;
    IPtr<ILannix> savedRoot_;
};

// The values of one field over the rows a cursor shows, in its order.
inline QStringList ColumnOf(TClientDataSet& cursor, const QString& field) {
    QStringList values;
    for (int row = 0; row < cursor.RecordCount(); ++row)
        values.append(cursor.ValueAt(row, cursor.FieldIndex(field)).toString());
    return values;
}
