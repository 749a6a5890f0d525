// "Show All" of an account's followers (600 and 3,000, each with a 50 x 50
// picture) after the first page, as the connections window asks it: the
// time the friends module takes to read and merge them, and the first paint
// of the follower cards over them. The peer of the paint, in the same run: a
// QListView over a QStandardItemModel with the same texts and pictures, drawn
// by a QTextDocument delegate (the card view benchmark's peer).
#include "BenchRichDelegate.h"
#include "FbDatabase.h"
#include "KibDataImages.h"
#include "KibDataMicroBlogAccount.h"
#include "KibDataMicroBlogFriends.h"
#include "KibDataMicroBlogList.h"
#include "KibDataTavrickDB.h"
#include "KibFrameMicroblogFriendCard.h"
#include "LannixRoot.h"
#include "LannixTestStore.h"

#include <QApplication>
#include <QBuffer>
#include <QElapsedTimer>
#include <QImage>
#include <QListView>
#include <QPainter>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int kSizes[] = {600, 3000};

QByteArray Picture(int n) {
    QImage image(50, 50, QImage::Format_RGB32);
    image.fill(QColor::fromHsv(n * 7 % 360, 200, 200));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Account 60 followed by 600 people, account 61 by 3,000.
struct TFollowerStore {
    QTemporaryDir dir;
    IPtr<ILannix> root;

    TFollowerStore() {
        TLannixTestStore::LoadSystemService();
        const QString path = TLannixTestStore::CopyTo(dir.path(), QStringLiteral("Bench.JOV"));
        TFbConnection c;
        c.Open(path);
        c.Transaction().Start();
        TFbQuery person(c);
        person.SetSQL(QStringLiteral(
            "insert into JEB_VKD_MICRO_BLOG_FRIEND (CVKDMBF_ID, CVKDMBF_USER_ID, "
            "CVKDMBF_USER_NAME, CVKDMBF_DISPLAY_NAME, CVKDMBF_PICTURE, CVKDMBF_HOST_ID) values "
            "(:ID, :USER_ID, :NAME, :DISPLAY, :PICTURE, 3)"));
        TFbQuery follows(c);
        follows.SetSQL(QStringLiteral(
            "insert into JEB_VKD_MICRO_BLOG_ACC_FRIEND (CVKDMBAF_ID, CVKDMBAF_CVKDMBA_ID, "
            "CVKDMBAF_CVKDMBF_ID, CVKDMBAF_FOLLOWING, CVKDMBAF_FOLLOWER) values (:ID, :A, :ID, "
            "'N', 'Y')"));
        int id = 0;
        for (int a = 0; a < 2; ++a) {
            const int32_t account = 60 + a;
            c.ExecuteImmediate(QStringLiteral("insert into JEB_VKD_MICRO_BLOG_ACCOUNT (CVKDMBA_ID, "
                                              "CVKDMBA_NAME, CVKDMBA_USER_NAME, CVKDMBA_HOST_ID) "
                                              "values (%1, 'Stream %1', 'me%1', 3)")
                                   .arg(account));
            for (int i = 0; i < kSizes[a]; ++i) {
                ++id;
                person.SetParam(QStringLiteral("ID"), id);
                person.SetParam(QStringLiteral("USER_ID"), QStringLiteral("id-%1").arg(id));
                person.SetParam(QStringLiteral("NAME"),
                                QStringLiteral("p%1").arg(id, 5, 10, QChar(u'0')));
                person.SetParam(QStringLiteral("DISPLAY"), QStringLiteral("Person %1").arg(id));
                person.SetParam(QStringLiteral("PICTURE"), Picture(id));
                person.Execute();
                follows.SetParam(QStringLiteral("ID"), id);
                follows.SetParam(QStringLiteral("A"), account);
                follows.Execute();
            }
        }
        c.Transaction().Commit();
        c.Close();
        root = MakeInterfaced<TLannix>();
        TJovDBAuthenticateToken token;
        (void)root->Login(path, QString::fromLatin1(TLannixTestStore::kPassword),
                          kLannixLoginKindOrdinary, token);
        LannixRoot() = root;
        SetdmImages(std::make_unique<TdmImages>());
        SetdmMicroBlogList(std::make_unique<TdmMicroBlogList>());
        SetdmMicroBlogAccount(std::make_unique<TdmMicroBlogAccount>());
        (void)dmMicroBlogAccount()->Reload();
    }
};

struct TFigures {
    double MergeMs = 0;
    double CardsPaintMs = 0;
    double PeerPaintMs = 0;
    int Rows = 0;
};

TFigures Run(int32_t account) {
    TFigures f;
    TdmMicroBlogFriends followers;
    int loaded = 0;
    int total = 0;
    (void)followers.LoadPage(account, kFriendGroupFollowers, true, loaded, total, true, 0);
    QElapsedTimer clock;
    clock.start();
    (void)followers.LoadPage(account, kFriendGroupFollowers, false, loaded, total, false,
                             std::max(1, followers.GetTotal(account, 2)));
    f.MergeMs = clock.nsecsElapsed() / 1e6;
    f.Rows = loaded;
    {
        clock.restart();
        TframMicroblogFriendCard cards(nullptr, 2);
        cards.SetDataSource(&followers.cdsFriends());
        cards.resize(420, 800);
        cards.show();
        (void)cards.grab();
        f.CardsPaintMs = clock.nsecsElapsed() / 1e6;
    }
    // The peer's model holds what the data set holds, made before timing.
    QStandardItemModel model;
    TClientDataSet& rows = followers.cdsFriends();
    for (rows.First(); !rows.Eof(); rows.Next()) {
        QPixmap pixmap;
        pixmap.loadFromData(rows.FieldValue(QStringLiteral("Picture")).toByteArray());
        const auto text = [&](const char* field) {
            return rows.FieldValue(QString::fromLatin1(field)).toString().toHtmlEscaped();
        };
        model.appendRow(new QStandardItem(
            QIcon(pixmap), QStringLiteral("Username: %1<br>Nick Name: %2<br>About Me: %3<br>"
                                          "Location: %4<br>URL: %5")
                               .arg(text("Username"), text("DisplayName"), text("AboutMe"),
                                    text("Location"), text("ExtraURL"))));
    }
    {
        clock.restart();
        QListView view;
        TBenchRichDelegate delegate;
        view.setItemDelegate(&delegate);
        view.setModel(&model);
        view.setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
        view.resize(420, 800);
        view.show();
        (void)view.grab();
        f.PeerPaintMs = clock.nsecsElapsed() / 1e6;
    }
    return f;
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    TFollowerStore store;
    const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 5;
    (void)Run(60);  // warm-up
    std::vector<double> merge[2], cards[2], peer[2];
    int rows[2] = {};
    for (int r = 0; r < rounds; ++r)
        for (int a = 0; a < 2; ++a) {
            const TFigures f = Run(60 + a);
            merge[a].push_back(f.MergeMs);
            cards[a].push_back(f.CardsPaintMs);
            peer[a].push_back(f.PeerPaintMs);
            rows[a] = f.Rows;
        }
    std::printf("Show All of the followers, %d rounds, medians (ms)\n", rounds);
    for (int a = 0; a < 2; ++a)
        std::printf(
            "%5d followers (%d listed): merge %8.2f  first paint cards %7.2f  peer %7.2f  "
            "ratio %.2f (goal 2x)\n",
            kSizes[a], rows[a], BenchMedian(merge[a]), BenchMedian(cards[a]), BenchMedian(peer[a]),
            BenchMedian(cards[a]) / std::max(0.001, BenchMedian(peer[a])));
    std::printf("merge 3000 / 600: %.2f (goal 6x at most)\n",
                BenchMedian(merge[1]) / std::max(0.001, BenchMedian(merge[0])));
    return 0;
}
