// The emoticon groups of the loaded Harrowin.so.
#include "HarrowinIntf.h"
#include "KibLibraryGetters.h"
#include "KibLibraryLoader.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QGuiApplication>
#include <QImage>
#include <QSet>

namespace {

// Loads the Harrowin library afresh for each test, obtains its interface through GetImageRes and
// releases both afterwards, while one QGuiApplication serves the whole suite. The tests walk the
// mood and weather groups, look entries up by name and fetch the job status icons. Pictures are
// compared as PNG bytes to find duplicates and decoded with QImage to check size and visible
// content.
class HarrowinEmoticons : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        if (!QCoreApplication::instance())
            app_ = new QGuiApplication(argc_, argv_);
    }
    static void TearDownTestSuite() {
        delete app_;
        app_ = nullptr;
    }
    void SetUp() override {
        // The library has to be loaded before GetImageRes can fill the pointer. A failed assertion
        // here keeps the test body from running with an empty interface.
        ASSERT_NE(LoadServiceLibrary(QStringLiteral("Harrowin.dll")), 0u);
        GetImageRes(harrowin_);
        ASSERT_TRUE(harrowin_);
    }
    void TearDown() override {
        // The pointer is dropped before the libraries are freed, since releasing the object runs
        // code that lives in the library.
        harrowin_ = nullptr;
        FreeServiceLibraries();
    }

    IPtr<IHarrowinIntf> harrowin_;

private:
    // Static because QGuiApplication refers to argc and argv for as long as it exists.
    static inline int argc_ = 1;
    static inline char name_[] = "test_harrowin";
    static inline char* argv_[] = {name_, nullptr};
    static inline QGuiApplication* app_ = nullptr;
};

// Returns the PNG bytes an entry writes, from its second picture if asked. The test below expects
// both pictures to be the same bytes.
QByteArray Picture(IHarrowinEmoticon& entry, bool second = false) {
    QByteArray bytes;
    QBuffer buffer(&bytes);  // left closed: the entry opens it
    if (second)
        entry.GetSecondPicture(&buffer);
    else
        entry.GetPicture(&buffer);
    return bytes;
}

// True as soon as one pixel is not fully transparent, so it catches a picture that decodes well
// but shows nothing.
bool HasInk(const QImage& image) {
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) > 0)
                return true;
    return false;
}

TEST_F(HarrowinEmoticons, BothGroupsAreCompleteAndDistinct) {
    THarrowinEmoticonArray moods;
    THarrowinEmoticonArray weather;
    harrowin_->GetBuiltInEmoticons(0, moods);
    harrowin_->GetSecondEmoticons(0, weather);
    // Asserted, not just expected, because index 4 is read below.
    ASSERT_GE(moods.size(), 5);
    ASSERT_GE(weather.size(), 5);
    EXPECT_EQ(moods[4]->GetId(), 105);  // the default mood of a new article
    EXPECT_EQ(weather[4]->GetId(), 205);

    // These sets are shared by both groups, so a mood and a weather entry may not have the same
    // name, shortcut, file, tag or picture either. All but shortcuts and pictures are compared in
    // lower case.
    QSet<QString> shortcuts, files, tags, names;
    QSet<QByteArray> pictures;
    for (const auto& [group, firstId] : {std::pair{&moods, 101}, {&weather, 201}}) {
        int32_t id = firstId;
        for (const IPtr<IHarrowinEmoticon>& entry : *group) {
            SCOPED_TRACE(entry->GetId());
            // Ids run on without gaps from the first one of the group: entry 0 of the weather
            // group is 201, entry 4 is 205.
            EXPECT_EQ(entry->GetId(), id++);
            const QStringList entryNames = entry->GetNames();
            ASSERT_EQ(entryNames.size(), 2);  // name lookups walk one index over all
            // Both names are checked before either is added, so an entry whose two names are equal
            // does not clash with itself, while a name taken by an earlier entry fails.
            for (const QString& name : entryNames)
                EXPECT_FALSE(names.contains(name.toLower())) << qPrintable(name);
            for (const QString& name : entryNames)
                names.insert(name.toLower());
            EXPECT_FALSE(entry->GetShortcut().isEmpty());
            EXPECT_FALSE(shortcuts.contains(entry->GetShortcut()));
            shortcuts.insert(entry->GetShortcut());
            EXPECT_TRUE(entry->GetFileName().endsWith(QStringLiteral(".png")));
            EXPECT_FALSE(files.contains(entry->GetFileName().toLower()));
            files.insert(entry->GetFileName().toLower());
            EXPECT_FALSE(tags.contains(entry->GetTagText().toLower()));
            tags.insert(entry->GetTagText().toLower());
            EXPECT_FALSE(entry->GetFurtherText().isEmpty());

            const QByteArray png = Picture(*entry);
            const QImage image = QImage::fromData(png, "PNG");
            ASSERT_FALSE(image.isNull());
            // Value1 is the height and Value2 the width; exchanging them would go unnoticed only
            // with square pictures.
            EXPECT_EQ(image.height(), entry->GetValue1());
            EXPECT_EQ(image.width(), entry->GetValue2());
            EXPECT_TRUE(HasInk(image));
            EXPECT_EQ(Picture(*entry, true), png);
            EXPECT_FALSE(pictures.contains(png)) << "drawn like another emoticon";
            pictures.insert(png);
        }
    }
}

TEST_F(HarrowinEmoticons, AnEntryIsFoundByEitherNameInItsOwnGroupOnly) {
    struct TCase {
        bool builtIn;
        QString name;
        int32_t id;  // 0: not found
    };
    // The cases cover both names of an entry (Happy and Smile give 105), lookups that ignore case,
    // names of the other group, an empty name, and a trailing blank, which is not trimmed away and
    // so finds nothing.
    const TCase cases[] = {
        {true, QStringLiteral("Happy"), 105},  {true, QStringLiteral("SMILE"), 105},
        {true, QStringLiteral("sad"), 110},    {false, QStringLiteral("sunny"), 205},
        {false, QStringLiteral("Clear"), 205}, {false, QStringLiteral("Happy"), 0},
        {true, QStringLiteral("Sunny"), 0},    {true, QString(), 0},
        {true, QStringLiteral("Happy "), 0},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(qPrintable(c.name));
        IPtr<IHarrowinEmoticon> entry;
        const bool found = c.builtIn ? harrowin_->GetBuiltInEmoticon(0, c.name, entry)
                                     : harrowin_->GetSecondEmoticon(0, c.name, entry);
        EXPECT_EQ(found, c.id != 0);
        // A miss has to leave the pointer empty as well as return false, so callers may test
        // either one.
        EXPECT_EQ(bool(entry), c.id != 0);
        if (entry) {
            EXPECT_EQ(entry->GetId(), c.id);
        }
    }
}

}  // namespace

namespace {

// The job list shows one picture per status: each must exist, be 16 x 16
// and differ from the others, or two statuses look alike in the grid.
TEST_F(HarrowinEmoticons, JobStatusPicturesAreDistinctSixteenPixelIcons) {
    QSet<QByteArray> seen;
    for (const int32_t number :
         {kHarrowinJobRunningIcon, kHarrowinJobSuccessIcon, kHarrowinJobFailIcon,
          kHarrowinJobPendingIcon, kHarrowinJobScheduledIcon, kHarrowinJobAbortedIcon,
          kHarrowinJobAbortingIcon}) {
        SCOPED_TRACE(number);
        QByteArray bytes;
        // Passed on without being opened, as in Picture; GetResourceStream has to open it for
        // writing.
        QBuffer buffer(&bytes);
        ASSERT_TRUE(harrowin_->GetResourceStream(number, &buffer));
        const QImage image = QImage::fromData(bytes, "PNG");
        ASSERT_FALSE(image.isNull());
        EXPECT_EQ(image.size(), QSize(16, 16));
        EXPECT_TRUE(HasInk(image));
        // Compares the encoded bytes, so two numbers that lead to the same picture are caught
        // here.
        EXPECT_FALSE(seen.contains(bytes));
        seen.insert(bytes);
    }
}

}  // namespace
