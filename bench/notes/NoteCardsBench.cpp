// 200 statuses with 50 x 50 pictures and 140-character texts (Chinese and
// links) in the status panel's card view, one column (view mode 1),
// offscreen: the time to the first paint, to all 200 painted while scrolled
// through, and the resident memory the view adds. The peer, in the same run:
// a QListView over a QStandardItemModel with the same texts and icons, drawn
// by a QTextDocument delegate (Qt's own way to show rich list items).
#include "BenchMemory.h"
#include "BenchRichDelegate.h"
#include "DataSet.h"
#include "KibFrameNoteCardView.h"
#include "KibFrmMicroblogStatusPanel.h"

#include <QApplication>
#include <QBuffer>
#include <QElapsedTimer>
#include <QImage>
#include <QListView>
#include <QPainter>
#include <QProcess>
#include <QScrollBar>
#include <QStandardItemModel>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int kStatuses = 200;

QByteArray Picture(int n) {
    QImage image(50, 50, QImage::Format_RGB32);
    image.fill(QColor::fromHsv(n * 7 % 360, 200, 200));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

QString Text(int n) {
    QString text =
        QStringLiteral("第%1条消息：今天的茶很好喝，我们下午四点在湖边见面 https://127.0.0.1/s/%1 ")
            .arg(n);
    while (text.size() < 140)
        text += QStringLiteral("好天气 see https://127.0.0.1/t ");
    return text.left(140);
}

struct TFigures {
    double FirstPaintMs = 0;
    double AllPaintedMs = 0;
    long long RssKb = 0;
    int Paints = 0;
};

// Paints every position from the top to the bottom, a page at a time (the
// card view scrolls by cards, the peer by pixels).
int PaintThrough(QWidget& window, QAbstractItemView& view) {
    QScrollBar* bar = view.verticalScrollBar();
    int paints = 0;
    for (int at = 0;; at += std::max(1, bar->pageStep())) {
        bar->setValue(std::min(at, bar->maximum()));
        (void)window.grab();
        ++paints;
        if (bar->value() >= bar->maximum())
            break;
    }
    return paints;
}

TFigures RunCards(TClientDataSet& set) {
    TFigures f;
    const long long before = StatusKilobytes("VmRSS:");
    QElapsedTimer clock;
    clock.start();
    {
        TfrmMicroblogStatusPanel panel;
        panel.resize(420, 800);
        panel.SetViewMode(1, 0, 1);
        panel.SetDataSource(1, &set);
        panel.SetCounts(1, kStatuses, kStatuses);
        panel.show();
        (void)panel.grab();
        f.FirstPaintMs = clock.nsecsElapsed() / 1e6;
        f.Paints = PaintThrough(panel, *panel.CardView(1)->cxgdbcvNotes());
        f.AllPaintedMs = clock.nsecsElapsed() / 1e6;
        f.RssKb = StatusKilobytes("VmRSS:") - before;
    }
    return f;
}

// The peer's model holds what our data set holds: texts and pictures,
// made before either view is timed.
void FillPeerModel(QStandardItemModel& model, const std::vector<QByteArray>& pictures) {
    for (int i = 0; i < kStatuses; ++i) {
        QPixmap pixmap;
        pixmap.loadFromData(pictures[size_t(i)]);
        model.appendRow(new QStandardItem(
            QIcon(pixmap), QStringLiteral("<b>Bob %1</b><br>%2<br><small>2026-12-19 12:00 via "
                                          "<a href=\"https://127.0.0.1/web\">web</a></small>")
                               .arg(i)
                               .arg(Text(i).toHtmlEscaped())));
    }
}

TFigures RunPeer(QStandardItemModel& model) {
    TFigures f;
    const long long before = StatusKilobytes("VmRSS:");
    QElapsedTimer clock;
    clock.start();
    {
        QListView view;
        TBenchRichDelegate delegate;
        view.setItemDelegate(&delegate);
        view.setModel(&model);
        view.setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
        view.resize(420, 800);
        view.show();
        (void)view.grab();
        f.FirstPaintMs = clock.nsecsElapsed() / 1e6;
        f.Paints = PaintThrough(view, view);
        f.AllPaintedMs = clock.nsecsElapsed() / 1e6;
        f.RssKb = StatusKilobytes("VmRSS:") - before;
    }
    return f;
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    std::vector<QByteArray> pictures;
    TClientDataSet set;
    for (const char* name : {"CVKDMBP_ID", "CVKDMBP_CVKDN_ID", "CVKDMBP_POST_TYPE"})
        set.AddField(QString::fromLatin1(name), TFieldType::Integer);
    for (const char* name : {"ReceiverDisplay", "SenderDisplay", "DisplayMessageContent",
                             "CVKDMBS_NAME", "SourceURLString", "SenderURL", "ReceiverURL"})
        set.AddField(QString::fromLatin1(name), TFieldType::String);
    set.AddField(QStringLiteral("SenderUserPicture"), TFieldType::Blob);
    set.AddField(QStringLiteral("CVKDMBP_POST_TIME"), TFieldType::DateTime);
    set.AddField(QStringLiteral("CVKDN_OWN_NOTE"), TFieldType::Boolean);
    set.CreateDataSet();
    for (int i = 0; i < kStatuses; ++i) {
        pictures.push_back(Picture(i));
        set.Append();
        set.SetFieldValue(QStringLiteral("CVKDMBP_ID"), i + 1);
        set.SetFieldValue(QStringLiteral("CVKDMBP_CVKDN_ID"), i + 1001);
        set.SetFieldValue(QStringLiteral("CVKDMBP_POST_TYPE"), 6);
        set.SetFieldValue(QStringLiteral("CVKDN_OWN_NOTE"), false);
        set.SetFieldValue(QStringLiteral("SenderDisplay"), QStringLiteral("Bob %1").arg(i));
        set.SetFieldValue(QStringLiteral("SenderURL"), QStringLiteral("https://127.0.0.1/bob"));
        set.SetFieldValue(QStringLiteral("DisplayMessageContent"), Text(i));
        set.SetFieldValue(QStringLiteral("CVKDMBS_NAME"), QStringLiteral("web"));
        set.SetFieldValue(QStringLiteral("SourceURLString"),
                          QStringLiteral("https://127.0.0.1/web"));
        set.SetFieldValue(QStringLiteral("SenderUserPicture"), pictures.back());
        set.SetFieldValue(QStringLiteral("CVKDMBP_POST_TIME"), 46000.5 + i / 1440.0);
        set.Post();
    }
    // Memory in a process of its own for each view, so neither reuses what
    // the other freed.
    if (argc > 1 && (qstrcmp(argv[1], "--rss-cards") == 0 || qstrcmp(argv[1], "--rss-peer") == 0)) {
        QStandardItemModel model;
        FillPeerModel(model, pictures);
        const TFigures f = qstrcmp(argv[1], "--rss-cards") == 0 ? RunCards(set) : RunPeer(model);
        std::printf("%lld\n", f.RssKb);
        return 0;
    }
    const auto rssOf = [&](const char* flag) {
        QProcess child;
        child.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(flag)});
        child.waitForFinished(120000);
        return QString::fromLatin1(child.readAllStandardOutput())
            .trimmed()
            .split(u'\n')
            .last()
            .toDouble();
    };
    // A warm-up of each, then rounds in turns so both see the same load.
    QStandardItemModel model;
    FillPeerModel(model, pictures);
    (void)RunCards(set);
    (void)RunPeer(model);
    const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 5;
    const double cardsRssKb = rssOf("--rss-cards");
    const double peerRssKb = rssOf("--rss-peer");
    std::vector<double> cardsFirst, cardsAll, peerFirst, peerAll;
    for (int r = 0; r < rounds; ++r) {
        const TFigures c = RunCards(set);
        const TFigures p = RunPeer(model);
        if (r == 0)
            std::printf("screens painted: cards %d, peer %d\n", c.Paints, p.Paints);
        cardsFirst.push_back(c.FirstPaintMs);
        cardsAll.push_back(c.AllPaintedMs);
        peerFirst.push_back(p.FirstPaintMs);
        peerAll.push_back(p.AllPaintedMs);
    }
    const auto row = [](const char* what, double ours, double peer, double goal) {
        std::printf("%-26s cards %9.2f  peer %9.2f  ratio %5.2f (goal %.0fx)\n", what, ours, peer,
                    peer > 0 ? ours / peer : 0.0, goal);
    };
    std::printf("%d statuses, %d rounds, medians\n", kStatuses, rounds);
    row("first paint (ms)", BenchMedian(cardsFirst), BenchMedian(peerFirst), 2);
    row("all 200 painted (ms)", BenchMedian(cardsAll), BenchMedian(peerAll), 3);
    row("resident growth (kB)", cardsRssKb, peerRssKb, 2);
    return 0;
}
