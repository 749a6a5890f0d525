#include "HtmlTokenizer.h"
#include "VeyCustomGetTemplateClass.h"
#include "WordPressMapperSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// A draft titled with the probe is published, and its page becomes a template.
TEST(TemplateWordPress, PermalinkBecomesATemplateWithLocalFiles) {
    const TWordPressPeer peer = LoadWordPressPeer();
    ASSERT_TRUE(peer.IsValid()) << "TARNWICK_WORDPRESS_PEER names no running peer";

    const TVeyHostRec host = PeerAdminHost(peer, 2001);
    auto mapper = PeerMapper(host);

    const QString title = QString::fromUtf8(VeyTemplateProbeText);
    const QString body = QStringLiteral("Template body words for the capture");
    TVeyUINewPostInfoRec post;
    post.BlogId = QStringLiteral("1");
    post.Title = title;
    post.Description = body;
    TVeyUINewPostResultRec created;
    mapper->NewPost(post, 0, created, 0);
    ASSERT_TRUE(created.Status.Success) << created.Status.ErrorMessage.toStdString();
    ASSERT_FALSE(created.PostId.isEmpty());
    TVeyUIGetPostInfoRec wanted;
    wanted.BlogId = QStringLiteral("1");
    wanted.PostId = created.PostId;
    TVeyUIGetPostResultRec got;
    mapper->GetPost(wanted, 0, got, 0);
    ASSERT_TRUE(got.Status.Success) << got.Status.ErrorMessage.toStdString();
    ASSERT_TRUE(got.Permalink.startsWith(QLatin1String("http://")));

    QTemporaryDir temp;
    auto loader = MakeInterfaced<TVeyCustomGetTemplateClass>();
    loader->SetHTTPCallerFactory(&NewPeerHTTPCaller);
    TVeyCBAGetTemplateInfoRec request;
    request.UserName = host.UserName;
    request.Password = host.Password;
    request.PageURL = got.Permalink;
    request.Title = title;
    request.Content = body;
    request.Folder = temp.filePath(QStringLiteral("template"));
    int32_t last = 0;
    loader->SetOnProgress([&last](int32_t& percent) { last = percent; });
    QString folder;
    loader->GetTemplate(request, folder);
    TVeyExecutionStatusRec status;
    loader->GetExecutionStatus(status);
    ASSERT_TRUE(status.Success) << status.ErrorMessage.toStdString();
    EXPECT_EQ(last, 100);

    QFile index(folder + QStringLiteral("/index.htm"));
    ASSERT_TRUE(index.open(QIODevice::ReadOnly));
    THtmlDocument page;
    page.Load(index.readAll(), "UTF-8", true);
    QString text;
    int local = 0;
    for (const THtmlPiece& piece : page.Pieces()) {
        if (piece.Kind == THtmlPieceKind::Text || piece.Kind == THtmlPieceKind::Title)
            text += piece.Text;
        if (piece.Kind != THtmlPieceKind::StartTag)
            continue;
        const bool resourceTag =
            piece.TagName == QLatin1String("img") || piece.TagName == QLatin1String("script") ||
            (piece.TagName == QLatin1String("link") &&
             piece.Attribute(QStringLiteral("rel")).contains(QLatin1String("stylesheet")));
        const QString reference =
            piece.Attribute(piece.TagName == QLatin1String("link") ? QStringLiteral("href")
                                                                   : QStringLiteral("src"));
        if (!resourceTag || reference.isEmpty() || reference.contains(QLatin1String("://")) ||
            reference.startsWith(QLatin1String("data:")) ||
            reference.contains(QLatin1String(".php")))
            continue;
        ++local;
        const QFileInfo file(folder + QLatin1Char('/') + reference);
        EXPECT_TRUE(file.isFile() && file.size() > 0) << reference.toStdString();
        EXPECT_EQ(file.absolutePath().toStdString(), QDir(folder).absolutePath().toStdString())
            << reference.toStdString();
    }
    EXPECT_GT(local, 0);
    EXPECT_TRUE(text.contains(QLatin1String(VeyTemplateTitlePlaceholder)));
    EXPECT_TRUE(text.contains(QLatin1String(VeyTemplateContentPlaceholder)));
    EXPECT_FALSE(text.contains(title));
    EXPECT_FALSE(text.contains(body));
}

}  // namespace
