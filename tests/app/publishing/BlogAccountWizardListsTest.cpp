// The template catalogue, the server and provider lists of the account
// wizard, and the stored templates on a real store.
#include "BlogSideStore.h"
#include "KibDataBlogTemplate.h"
#include "KibDataCreateBlogAccount.h"
#include "KibFrameCustomBSP.h"
#include "KibFrameCustomBlogServer.h"

#include <QDir>
#include <QMouseEvent>
#include <QTreeWidget>

namespace {

using BlogTemplateCatalogue = BlogSideStore;

// Every row as "id pid type exist name", in order.
QStringList Rows(TClientDataSet& c) {
    // Walking the rows moves the data set's cursor and leaves it at the end, so a caller must not
    // rely on the current row afterwards.
    QStringList rows;
    for (c.First(); !c.Eof(); c.Next())
        rows << QStringLiteral("%1 %2 %3 %4 %5")
                    .arg(c.FieldValue("Id").toInt())
                    .arg(c.FieldValue("Pid").toInt())
                    .arg(c.FieldValue("TemplateType").toInt())
                    .arg(c.FieldValue("TemplateExist").toBool() ? 1 : 0)
                    .arg(c.FieldValue("TemplateName").toString());
    return rows;
}

TEST_F(BlogTemplateCatalogue, RowsOfBlogsAndTheirTemplates) {
    TdmBlogTemplate templates(dir_.path() + "/Blog Template");
    templates.Reload();
    // With no template stored, a reload gives just the prompt row, whose id is -1.
    EXPECT_EQ(Rows(templates.Catalogue()), QStringList({"-1 0 0 1 Select Blog Template"}));

    // Two templates of one blog: one blog row under which both sit.
    templates.AddTemplate(101, 11, true, 2, "Home");
    // The second template finds the row of blog 11 already there. The blog row takes its name from
    // the store and keeps its own exist mark at 0, while template rows are added with 1.
    templates.AddTemplate(102, 11, true, 2, "Post");
    templates.AddTemplate(101, 11, true, 2, "Renamed");  // an id already there: renamed only
    EXPECT_EQ(Rows(templates.Catalogue()),
              QStringList({"-1 0 0 1 Select Blog Template", "11 0 1 0 First", "101 11 2 1 Renamed",
                           "102 11 2 1 Post"}));
    templates.SetTemplateExist(11, true);
    templates.SetTemplateExist(999, true);  // unknown: nothing
    templates.RemoveBlog(101);              // a template row: nothing
    EXPECT_EQ(Rows(templates.Catalogue()).size(), 4);
    EXPECT_TRUE(Rows(templates.Catalogue())[1].startsWith("11 0 1 1"));
    // Removing the blog takes its template rows with it; only the prompt row is left.
    templates.RemoveBlog(11);
    EXPECT_EQ(Rows(templates.Catalogue()), QStringList({"-1 0 0 1 Select Blog Template"}));

    QString folder;
    // Asking for the folder also creates it on disk, named after the id passed in.
    templates.GetTemplateFolder(17, folder);
    EXPECT_EQ(folder, dir_.path() + "/Blog Template/17");
    EXPECT_TRUE(QDir(folder).exists());
}

TEST_F(BlogTemplateCatalogue, AStoredTemplateMarksItsBlogAndComesBackOnReload) {
    auto templates = std::make_unique<TdmBlogTemplate>(dir_.path() + "/t");
    // The plain pointer is taken before ownership moves to the global module, and it holds until
    // that module is cleared at the end.
    TdmBlogTemplate* catalogue = templates.get();
    SetdmBlogTemplate(std::move(templates));
    catalogue->Reload();
    TdmCreateBlogAccount data;
    data.SaveBlogTemplate(12, "<html>layout</html>");
    data.SaveBlogTemplate(4242, "<html>nobody</html>");  // no such blog: nothing changes
    // Saving leaves a 40-character hash in the blog's row, and the reload finds the template
    // through the store.
    EXPECT_EQ(Scalar("select CVKDBL_BLOG_TEMPLATE_HASH from JEB_VKD_BLOG_LIST where CVKDBL_ID = "
                     "12")
                  .toString()
                  .size(),
              40);
    catalogue->Reload();
    // The reloaded template has a negative id, sits under blog 12 and carries the blog's name.
    // Blog 4242 has left no row.
    EXPECT_EQ(Rows(catalogue->Catalogue()), QStringList({"-1 0 0 1 Select Blog Template",
                                                         "12 0 1 0 Second", "-13 12 2 1 Second"}));
    SetdmBlogTemplate(nullptr);
}

// A left-button press on a cell, as the mouse gives it.
void Click(QTreeWidget* list, int row, int column) {
    // The position comes from the laid-out cell, so the list must be shown and large enough before
    // a click is sent.
    const QPointF at = list->visualRect(list->model()->index(row, column)).center();
    QMouseEvent press(QEvent::MouseButtonPress, at, list->viewport()->mapToGlobal(at),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    // sendEvent delivers at once, so the link callback has run by the time Click returns.
    QCoreApplication::sendEvent(list->viewport(), &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, list->viewport()->mapToGlobal(at),
                        Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(list->viewport(), &release);
}

TEST(BlogServerLists, RowsLinksAndTheFocusedRecord) {
    (void)EnsureWidgetTestApp();
    TframCustomBlogServer servers;
    servers.resize(400, 200);
    servers.show();
    TVeySupportedBlogEngineRec a;
    a.Id = 1;
    a.DisplayName = "WordPress";
    a.HomePage = "https://wordpress.example/";
    TVeySupportedBlogEngineRec b = a;
    b.Id = 12;
    b.DisplayName = "AtomPub";
    b.HomePage = "https://atom.example/";
    servers.Load({a});
    servers.Load({b, a});  // replaces every row
    auto* list = servers.findChild<QTreeWidget*>();
    ASSERT_EQ(list->topLevelItemCount(), 2);
    EXPECT_EQ(list->headerItem()->text(0), "Server");
    QStringList links;
    servers.OnHomepageClick = [&](const QString& address) { links << address; };
    Click(list, 1, 0);
    EXPECT_TRUE(links.isEmpty());  // the name column has no link
    // Row 1 holds the WordPress record because the second load put AtomPub before it.
    Click(list, 1, 1);
    EXPECT_EQ(links, QStringList({"https://wordpress.example/"}));
    TVeySupportedBlogEngineRec focused;
    ASSERT_TRUE(servers.GetFocusedEngine(focused));
    // The clicks have also focused the row, so its record is the one returned.
    EXPECT_EQ(focused.Id, 1);

    TframCustomBSP providers;
    providers.resize(400, 200);
    providers.show();
    TVeyCustomBSPRec p;
    p.Id = 5;
    p.ProviderName = "First host";
    p.SignUpURL = "https://first.example/join";
    TVeyCustomBSPRec q = p;
    q.Id = 6;
    q.ProviderName = "Second host";
    q.SignUpURL = "https://second.example/join";
    providers.Load({p, q});
    auto* plist = providers.findChild<QTreeWidget*>();
    EXPECT_EQ(plist->headerItem()->text(0), "Service Provider");
    EXPECT_EQ(plist->topLevelItem(0)->text(1), "Sign Up");
    EXPECT_EQ(plist->topLevelItem(1)->text(1), "Sign Up");
    QString signUp;
    providers.OnSignUpClick = [&](const QString& address) { signUp = address; };
    Click(plist, 1, 1);
    EXPECT_EQ(signUp, "https://second.example/join");

    // An empty list leaves the output as it was.
    providers.Load({});
    TVeyCustomBSPRec kept;
    // The odd id makes a write to the record visible when there is no focused provider.
    kept.Id = 77;
    EXPECT_FALSE(providers.GetFocusedProvider(kept));
    EXPECT_EQ(kept.Id, 77);
}

}  // namespace
