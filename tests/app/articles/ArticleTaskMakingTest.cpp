/*
 * Checks how the article manager makes, registers, finds and drops editing tasks, with fake tasks
 * standing in for the real editor. Made runs one of the manager's making methods and returns the
 * task; Fake then gives access to the calls, document and event handlers that the task recorded.
 * Tasks opened for the user are counted by the manager until NotifyWindowClosed, while loose,
 * throw-away and blog-side tasks stay out of that list. The last test calls the blog-side methods
 * from several threads while the main thread changes the settings.
 */
#include "ArticlesTestSupport.h"
#include "Exception.h"
#include "FakeArticleTask.h"
#include "JebEmoticonUtils.h"
#include "JebImageGridViewType.h"
#include "JovArticleManager.h"

#include <gtest/gtest.h>
#include <QBuffer>

#include <atomic>
#include <set>
#include <thread>

namespace {

// The static cast is unchecked, so this may be used only on tasks that the fake maker produced.
int32_t ArticleIdOfTask(IJovArticleTaskBlog& task) {
    return static_cast<TFakeArticleTask&>(task).ArticleId;
}

class ArticleTaskMaking : public ::testing::Test {
protected:
    void SetUp() override {
        LoadArticleLibraries();
        manager = MakeInterfaced<TJovArticleManager>();
    }

    // Lets a test name the making method in a short lambda and get the task back as a value. The
    // pointer starts out null, so a method that sets nothing gives a null result.
    IPtr<IJovArticleTaskUI> Made(
        const std::function<void(IJovArticleManager&, IPtr<IJovArticleTaskUI>&)>& make) {
        IPtr<IJovArticleTaskUI> task;
        make(*manager, task);
        return task;
    }

    // Members are destroyed in reverse order, so the maker declared first outlives the manager
    // that takes tasks from it.
    TTaskMaker maker;
    IPtr<TJovArticleManager> manager;
};

TEST_F(ArticleTaskMaking, EachKindOfNewArticleGetsItsDocumentAndIsRegistered) {
    const TDateTime day = EncodeDateTime(2011, 3, 4);
    struct TRow {
        const char* name;
        std::function<void(IJovArticleManager&, IPtr<IJovArticleTaskUI>&)> make;
        uint8_t documentKind;
        int32_t group;
        bool today;  // else the date given or 0
        TDateTime date;
    };
    // Group -10 holds the drafts: NewArticle with that group gives the same document as NewDraft,
    // kind 3 without a date. Only the ordinary group article is expected to carry the current day.
    const TRow rows[] = {
        {"in a group", [](auto& m, auto& t) { m.NewArticle(5, 1, t); }, 1, 5, true, 0},
        {"the drafts group makes a draft", [](auto& m, auto& t) { m.NewArticle(-10, 1, t); }, 3,
         -10, false, 0},
        {"draft", [](auto& m, auto& t) { m.NewDraft(1, t); }, 3, -10, false, 0},
        {"unfiled", [](auto& m, auto& t) { m.NewUnfiledArticle(1, t); }, 2, -2, false, 0},
        {"on a date", [day](auto& m, auto& t) { m.NewArticleOnDate(1, t, day); }, 0, -2, false,
         day},
    };
    // Keys are handed out from 1 upwards. The tasks of earlier rows are never closed, so the key
    // of the newest task and the number of open tasks rise together, from 1 to 5.
    qsizetype registered = 0;
    for (const TRow& row : rows) {
        SCOPED_TRACE(row.name);
        const IPtr<IJovArticleTaskUI> task = Made(row.make);
        ASSERT_TRUE(task);
        const TFakeArticleTask::TDocument document = Fake(task).Document;
        EXPECT_EQ(document.DocumentKind, row.documentKind);
        EXPECT_EQ(document.ArticleType, 1);
        EXPECT_EQ(document.CollectionId, row.group);
        EXPECT_EQ(document.EntryDate, row.today ? Date() : row.date);
        EXPECT_TRUE(Fake(task).Called("Initialize"));
        EXPECT_EQ(Fake(task).ManagerKey, ++registered);
        EXPECT_EQ(manager->OpenTaskCount(), registered);
    }
}

// Four tasks are registered here, in the order viewed (0), first (1), second (2), import (3).
// FindOpenArticle skips the viewed copy and gives the first edited one, whereas IndexOfOpenArticle
// takes the first entry with that article id, whatever its usage.
TEST_F(ArticleTaskMaking, OnlyTheFirstEditedCopyIsFoundAndClosingDropsIt) {
    const auto viewed = Made([](auto& m, auto& t) { m.OpenArticleForView(9, t); });
    const auto first = Made([](auto& m, auto& t) { m.OpenArticle(9, t); });
    const auto second = Made([](auto& m, auto& t) { m.OpenArticle(9, t); });
    const auto import = Made([](auto& m, auto& t) { m.NewImportTask(t); });
    const auto loose = Made([](auto& m, auto& t) { m.NewLooseTask(t); });
    ASSERT_TRUE(loose);
    EXPECT_EQ(manager->OpenTaskCount(), 4) << "a loose task is not registered";
    EXPECT_NE(first.get(), second.get()) << "opening never reuses an open copy";
    EXPECT_TRUE(Fake(first).Called("LoadArticle"));
    EXPECT_FALSE(Fake(import).Called("LoadArticle"));

    // The variable starts with the viewed task, so the check passes only if the call really
    // replaces it.
    IPtr<IJovArticleTaskUI> found = viewed;
    manager->FindOpenArticle(9, found);
    EXPECT_EQ(found.get(), first.get());
    EXPECT_EQ(manager->IndexOfOpenArticle(9), 0) << "the index counts every usage";
    // The import task has article id 0, so it has an index but is not found as an edited article,
    // and the old pointer in the variable is cleared.
    manager->FindOpenArticle(0, found);
    EXPECT_FALSE(found) << "an import task is no edited article";
    EXPECT_EQ(manager->IndexOfOpenArticle(0), 3);

    // Closing the first copy leaves viewed, second and import, which is why the count is 3 below.
    // Closing the loose task must not take one of these with it.
    first->NotifyWindowClosed();
    manager->FindOpenArticle(9, found);
    EXPECT_EQ(found.get(), second.get());
    loose->NotifyWindowClosed();  // its serial is no registered one
    EXPECT_EQ(manager->OpenTaskCount(), 3);
    second->NotifyWindowClosed();
    viewed->NotifyWindowClosed();
    manager->FindOpenArticle(9, found);
    EXPECT_FALSE(found);
    EXPECT_EQ(manager->IndexOfOpenArticle(9), -1);
}

TEST_F(ArticleTaskMaking, SettingsReachTheOpenTasksAndOnlyTheFontReachesLaterOnes) {
    const auto a = Made([](auto& m, auto& t) { m.NewDraft(0, t); });
    const auto b = Made([](auto& m, auto& t) { m.OpenArticle(4, t); });
    const auto loose = Made([](auto& m, auto& t) { m.NewLooseTask(t); });
    // Making a task already records calls on it. Remembering how many there were lets the
    // comparison below start at the first broadcast call.
    const std::size_t before[] = {Fake(a).Calls().size(), Fake(b).Calls().size()};
    TJovDefaultFontRec font;
    font.ShownFont.Name = "Shown";
    manager->SetDefaultFont(font);
    TJovFontInfoRec source;
    source.Name = "Mono";
    manager->SetSourceEditorFont(source);
    manager->SetEmoticonAutoChange(true);
    manager->SetCtrlClickLink(false);
    manager->SetShowBookmark(true);
    manager->ReloadOpenArticlesPublishInfo();

    // The order matters: the whole vector is compared, so the entries follow the order of the six
    // manager calls above. The flags are written as 1 or 0 after the name.
    const std::vector<std::string> broadcast{"SetDefaultFont",           "SetEditorFont",
                                             "SetEmoticonAutoReplace 1", "SetCtrlClickLinks 0",
                                             "SetShowBookmarks 1",       "ReloadPostProperties"};
    const IPtr<IJovArticleTaskUI>* open[] = {&a, &b};
    for (int i = 0; i < 2; ++i) {
        const auto calls = Fake(*open[i]).Calls();
        EXPECT_EQ(std::vector<std::string>(calls.begin() + before[i], calls.end()), broadcast);
        EXPECT_EQ(Fake(*open[i]).DefaultFontName, "Shown");
        EXPECT_EQ(Fake(*open[i]).EditorFontName, "Mono");
    }
    EXPECT_FALSE(Fake(loose).Called("SetEditorFont")) << "an unregistered task hears nothing";

    // A task made after the broadcast gets the default font from the manager, but neither the
    // source editor font nor the emoticon setting.
    const auto later = Made([](auto& m, auto& t) { m.NewUnfiledArticle(0, t); });
    EXPECT_EQ(Fake(later).DefaultFontName, "Shown");
    EXPECT_FALSE(Fake(later).Called("SetEditorFont"));
    EXPECT_FALSE(Fake(later).Called("SetEmoticonAutoReplace 1"));
}

TEST_F(ArticleTaskMaking, AnEqualFirstTextKeepsTheStoredToken) {
    // Each call makes a new loose task and reads the token it was initialized with, which shows
    // what the manager has stored at that moment.
    const auto tokenOfNextTask = [this] {
        const auto task = Made([](auto& m, auto& t) { m.NewLooseTask(t); });
        return Fake(task).InitializedWith;
    };
    manager->SetAuthenticateToken({"key-1", "first.JOV"});
    EXPECT_EQ(tokenOfNextTask().DatabaseFile, "first.JOV");
    // Only the first text of the token decides whether it is new. With "key-1" again, "second.JOV"
    // is ignored and "first.JOV" stays; with "key-2" both texts are replaced.
    manager->SetAuthenticateToken({"key-1", "second.JOV"});
    EXPECT_EQ(tokenOfNextTask().DatabaseFile, "first.JOV");
    manager->SetAuthenticateToken({"key-2", "second.JOV"});
    const TJovDBAuthenticateToken now = tokenOfNextTask();
    EXPECT_EQ(now.SessionKey, "key-2");
    EXPECT_EQ(now.DatabaseFile, "second.JOV");
}

TEST_F(ArticleTaskMaking, WiredTasksAskTheManagerForEmoticonsAndTheIntroPicture) {
    const auto task = Made([](auto& m, auto& t) { m.NewDraft(0, t); });
    TFakeArticleTask& fake = Fake(task);
    const TJovEmoticonInfoArray& builtIn = manager->Emoticons().BuiltInList();
    ASSERT_FALSE(builtIn.isEmpty());
    // The first built-in emoticon with an alias is used, since the shortcut checks need one that
    // can be typed.
    IJovEmoticonInfo* withShortcut = nullptr;
    for (const auto& e : builtIn)
        if (!withShortcut && !e->GetAlias().isEmpty())
            withShortcut = e.get();
    ASSERT_TRUE(withShortcut);

    bool found = false;
    IPtr<IJovEmoticonInfo> emoticon;
    ASSERT_TRUE(fake.OnGetEmoticonByShortcut);
    fake.OnGetEmoticonByShortcut("typed " + withShortcut->GetAlias(), found, emoticon);
    EXPECT_TRUE(found) << "a tail of the typed text is tried";
    ASSERT_TRUE(emoticon);
    EXPECT_EQ(emoticon->GetId(), withShortcut->GetId());
    bool ends = false;
    // This handler is given a single character, here the last one of the alias, and answers
    // whether a shortcut may end with it.
    fake.OnIsEmoticonShortcut(withShortcut->GetAlias().back(), ends);
    EXPECT_TRUE(ends);

    struct TKey {
        const char* name;
        QString key;
        int32_t id;  // 0 none
    };
    // A key may be the id as text or a name. In the row with "0" no emoticon is expected, so the
    // id compared is 0 and the address must be empty.
    const TKey keys[] = {
        {"id text", QString::number(builtIn.front()->GetId()), builtIn.front()->GetId()},
        {"name", builtIn.front()->GetNames().value(0), builtIn.front()->GetId()},
        {"zero is a name, not an id", "0", 0},
    };
    for (const TKey& row : keys) {
        SCOPED_TRACE(row.name);
        IPtr<IJovEmoticonInfo> byKey;
        fake.OnGetEmoticonByTag(row.key, byKey);
        EXPECT_EQ(byKey ? byKey->GetId() : 0, row.id);
        QString address;
        fake.OnGetEmoticonURL(row.key, address);
        EXPECT_EQ(address.isEmpty(), row.id == 0);
    }

    QList<TJebIGVImagesRec> images;
    fake.OnGetEmoticonImages(0, images);
    ASSERT_EQ(images.size(), builtIn.size());
    EXPECT_EQ(images.front().Info.Caption, builtIn.front()->GetNames().value(0));
    EXPECT_FALSE(images.front().Picture.isEmpty());
    // One blank entry is put in beforehand, because an array that was empty from the start could
    // not show whether the call had cleared it.
    images = {TJebIGVImagesRec{}};
    fake.OnGetEmoticonImages(2, images);
    EXPECT_EQ(images.size(), 1) << "an unknown list leaves the caller's array";
    QList<IPtr<IJovEmoticonInfo>> list{emoticon};
    manager->GetEmoticons(2, list);
    EXPECT_EQ(list.size(), 1);

    QByteArray intro;
    QBuffer stream(&intro);
    stream.open(QIODevice::WriteOnly);
    // The handler writes the picture into the stream, and the bytes must equal those the manager
    // gives directly.
    fake.OnPrepareEditorContent(&stream);
    QByteArray expected;
    manager->GetIntroTagIcon(expected);
    EXPECT_FALSE(intro.isEmpty());
    EXPECT_EQ(intro, expected);

    // NewBlogHTMLArticle returns the blog interface of a task, so it is cast to the UI interface
    // that Made and Fake work with.
    const auto blog = Made([](auto& m, auto& t) {
        IPtr<IJovArticleTaskBlog> made;
        m.NewBlogHTMLArticle(made);
        t = IntfCast<IJovArticleTaskUI>(made);
    });
    EXPECT_FALSE(Fake(blog).OnGetEmoticonByShortcut) << "blog documents are wired minimally";
    EXPECT_TRUE(Fake(blog).OnWindowClosed);
}

TEST_F(ArticleTaskMaking, ThrowAwayTasksAndAMissingMaker) {
    manager->PrepareHTMLEditor();
    // The manager does not keep the task it prepares the editor with, so the test gets it from the
    // maker.
    const auto made = maker.Last();
    EXPECT_EQ(made->Calls(), std::vector<std::string>{"PrepareHTMLEditor"});
    EXPECT_EQ(manager->OpenTaskCount(), 0);

    TKibSaveContentToImageResultRec result;
    // Kind 7 is none of the four kinds used by the thread test below. The manager is expected to
    // report this through result 2 and a message, not by an exception.
    manager->SaveContentToImage(3, 7, "x.png", 1, result);
    EXPECT_EQ(result.Result, 2);
    EXPECT_FALSE(result.Message.isEmpty());

    // With no factory NewDraft throws, while SaveContentToImage turns the same failure into result
    // 2. The EXPECT checks do not leave the test when they fail, so the factory is put back at the
    // end either way.
    const TJovArticleTaskFactory kept = TJovArticleManager::SetTaskFactory({});
    IPtr<IJovArticleTaskUI> none;
    EXPECT_THROW(manager->NewDraft(0, none), Exception);
    result = {};
    manager->SaveContentToImage(3, 0, "x.emf", 0, result);
    EXPECT_EQ(result.Result, 2) << "a failure is no success";
    TJovArticleManager::SetTaskFactory(kept);
}

// The blog library asks from several threads at once: every caller gets a
// task of its own, loaded with its article, and the HTML editor's converters
// are prepared once.
TEST_F(ArticleTaskMaking, BlogThreadsNeverShareATask) {
    TFakeArticleTask::overlaps = 0;
    constexpr int kThreads = 6;
    constexpr int kRounds = 15;
    // The outer vector gets its full size before the threads start and each thread appends only to
    // its own entry, so no lock is needed.
    std::vector<std::vector<IPtr<IJovArticleTaskBlog>>> handed(kThreads);
    std::vector<std::thread> threads;
    std::atomic<int> failures{0};
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            const uint8_t kinds[] = {0, 50, 1, 51};
            // An exception that left the thread function would end the whole program, so it is
            // turned into a test failure here.
            try {
                for (int round = 0; round < kRounds; ++round) {
                    IPtr<IJovArticleTaskBlog> task;
                    // The ids never repeat between threads, as there are fewer than 100 rounds:
                    // thread 2 in round 4 asks for article 205. A task loaded for another thread
                    // would therefore show the wrong id.
                    const int32_t articleId = 100 * t + round + 1;
                    manager->GetBlogArticle(articleId, kinds[(t + round) % 4], task);
                    if (!task || ArticleIdOfTask(*task) != articleId)
                        ++failures;
                    TKibSaveContentToImageResultRec result;
                    task->SaveContentToImage(result, 0, "out.emf");
                    manager->SaveContentToImage(articleId, kinds[round % 4], "out.png", 1, result);
                    if (result.Result != 0)
                        ++failures;
                    // The tasks are held until the end. Were they released, a later task could get
                    // the same address and the count of distinct pointers would be too low.
                    handed[t].push_back(task);
                    IPtr<IJovArticleTaskBlog> fresh;
                    if (round % 2 == 0)
                        manager->NewBlogHTMLArticle(fresh);
                    else
                        manager->NewBlogRichTextArticle(fresh);
                    if (!fresh)
                        ++failures;
                    else
                        handed[t].push_back(fresh);
                }
            } catch (const std::exception& e) {
                ADD_FAILURE() << ExceptionMessage(e).toStdString();
            }
        });
    }
    // Meanwhile the UI thread changes what new tasks are given.
    for (int i = 0; i < 10; ++i) {
        // These changes run while the threads are making tasks, so reading and replacing the
        // stored font and token overlap.
        TJovDefaultFontRec font;
        font.ShownFont.Name = QString::number(i);
        manager->SetDefaultFont(font);
        manager->SetAuthenticateToken({QString::number(i), "db.JOV"});
    }
    for (std::thread& thread : threads)
        thread.join();

    EXPECT_EQ(failures, 0);
    EXPECT_EQ(TFakeArticleTask::overlaps, 0);
    std::set<void*> distinct;
    for (const auto& list : handed)
        for (const auto& task : list)
            distinct.insert(task.get());
    // Each round hands out two tasks, one loaded and one new: 6 threads * 15 rounds * 2 = 180
    // different pointers.
    EXPECT_EQ(distinct.size(), std::size_t(kThreads * kRounds * 2));
    // The search covers all tasks the maker produced, including those the manager used itself and
    // never handed out.
    int prepared = 0;
    for (const auto& task : maker.Made())
        prepared += task->Called("PrepareHTMLEditor") ? 1 : 0;
    EXPECT_EQ(prepared, 1);
    EXPECT_EQ(manager->OpenTaskCount(), 0) << "blog-side tasks are not registered";
}

}  // namespace
