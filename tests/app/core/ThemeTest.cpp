/*
 * Tests theme handling from the files on disk to the colours on screen. Theme files are scanned
 * into a list whose entry 0 is the built-in theme, a chosen entry supplies the current colours,
 * and registered forms receive them by broadcast. The theme manager is a shared object made on
 * first use, so a test writes its files first, and a restart of the program is imitated by
 * resetting the manager.
 */
#include "CoreTestSupport.h"
#include "IniFile.h"
#include "JebSkinManager.h"
#include "JovFileStorage.h"
#include "JovForms.h"
#include "KibAppPathController.h"
#include "KibObjThemeManager.h"
#include "TestProgramState.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPointer>
#include <optional>

namespace {

// A TColor keeps red in its lowest byte, so this is red E0, green C0, blue 80. It is the value
// that B.jebtheme gives Autumn.
constexpr TColor kAutumnLight = 0x0080C0E0;

// Each case with its own settings root and program folder, and a new theme
// manager made on first use.
class ThemeTest : public ::testing::Test {
protected:
    // The manager is reset once the new settings root is in place, so the next one is built from
    // this test's folders and not from those of an earlier test.
    void SetUp() override {
        root_ = CoreTest::FreshFolder(QStringLiteral("theme"));
        settings_.emplace(root_ + QStringLiteral("/settings"), TTestSettingsRoot::TFiles::Storage,
                          root_ + QStringLiteral("/bin/tarnwick"));
        ResetThemeManager();
    }
    // The reverse of the set-up: the manager goes first, while the settings root it was made under
    // still exists.
    void TearDown() override {
        ResetThemeManager();
        settings_.reset();
    }

    [[nodiscard]] QString ThemeFolder() const { return root_ + QStringLiteral("/bin/Theme/"); }
    // Valid only while settings_ is alive, because the path comes from the file storage set up
    // there.
    [[nodiscard]] QString ThemeIni() const { return JovFileStorage()->GetFilePath(3); }

    // A.jebtheme: Autumn (two colours) and "Hi" as escapes; B.jebtheme: Autumn again.
    void WriteThemes() const {
        TJovThemeColors colors = BuiltInThemeColors();
        colors[static_cast<int>(TJovThemeColor::LightBackground)] = 0x00111111;
        ASSERT_TRUE(JebThemeFile::WriteSkin(ThemeFolder() + QStringLiteral("A.jebtheme"),
                                            QStringLiteral("Autumn"), colors));
        ASSERT_TRUE(JebThemeFile::WriteSkin(ThemeFolder() + QStringLiteral("A.jebtheme"),
                                            QStringLiteral("\\u72\\u105"), colors));
        TIniFile b(ThemeFolder() + QStringLiteral("B.jebtheme"));
        ASSERT_TRUE(b.WriteString(QStringLiteral("Autumn"), QStringLiteral("LightBackground"),
                                  QStringLiteral("$0080C0E0")));
        // Decimal on purpose, next to the hexadecimal value above: both notations have to be read.
        ASSERT_TRUE(b.WriteString(QStringLiteral("Autumn"), QStringLiteral("FontColor"),
                                  QStringLiteral("255")));
    }

    QString root_;
    std::optional<TTestSettingsRoot> settings_;
};

// A form that keeps every theme it receives.
class TThemedForm : public TfrmJov {
public:
    void ThemeChanged(const TJovThemeInfoRec& theme) override { received.push_back(theme); }
    std::vector<TJovThemeInfoRec> received;
};

// The number after each escape is a decimal character code: 72 is H and 105 is i. That is why uab
// is dropped, although ab would be a number in hexadecimal.
TEST(SkinNameTest, DecodesEscapes) {
    struct {
        const char* In;
        const char* Out;
    } const cases[] = {
        {"\\u72\\u105", "Hi"},        {"Autumn", "Autumn"},
        {"x\\u72\\u105", "Hi"},      // text before the first escape is dropped
        {"\\u72\\uab\\u105", "Hi"},  // a part that is no number is dropped
        {"\\u20320\\u22909", "你好"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DecodeSkinName(QString::fromUtf8(c.In)), QString::fromUtf8(c.Out)) << c.In;
}

TEST_F(ThemeTest, WithoutThemeFilesOnlyTheBuiltInTheme) {
    TKibObjThemeManager* manager = GetThemeManager();
    QStringList names;
    manager->ListThemes(&names);
    EXPECT_EQ(names, QStringList{QStringLiteral("Sky Blue")});
    const TJovThemeInfoRec rec = manager->CurrentThemeInfo();
    EXPECT_EQ(rec.SkinName, QStringLiteral("Office2010Blue"));
    EXPECT_EQ(rec.ThemeFile, QStringLiteral("Blue.jebtheme"));
    // In hexadecimal F9F0E7, that is red 231, green 240, blue 249.
    EXPECT_EQ(rec.LightBackground, 16380135);
    EXPECT_EQ(rec.FontColor, 5978398);
    EXPECT_EQ(rec.GroupPanelBorderColor, 12557957);
}

TEST_F(ThemeTest, ThemeFilesAreListedLoadedAndFallBackToBuiltInColours) {
    WriteThemes();
    TKibObjThemeManager* manager = GetThemeManager();
    QStringList names;
    manager->ListThemes(&names);
    EXPECT_EQ(names, (QStringList{QStringLiteral("Sky Blue"), QStringLiteral("Autumn"),
                                  QStringLiteral("Hi")}));
    const TJebThemeList& themes = manager->SkinManager().GetThemeList();
    // The list keeps one entry for Autumn, now pointing to B. A stays in use for Hi, so the two
    // entries have different file names.
    EXPECT_EQ(themes[1].Value, QStringLiteral("B.jebtheme")) << "the later file wins";
    EXPECT_EQ(themes[2].Value, QStringLiteral("A.jebtheme"));

    EXPECT_EQ(manager->SelectTheme(1, false), 1);
    const TJovThemeInfoRec rec = manager->CurrentThemeInfo();
    EXPECT_EQ(rec.SkinName, QStringLiteral("UserSkin"));
    EXPECT_EQ(rec.ThemeFile, QStringLiteral("B.jebtheme"));
    EXPECT_EQ(rec.LightBackground, kAutumnLight);
    EXPECT_EQ(rec.FontColor, 255);
    EXPECT_EQ(rec.ThemeBorder, 15654095) << "missing colours are the built-in ones";

    // The list has three entries, so -1 and 3 lie just outside it. Either one selects the built-in
    // theme instead of keeping Autumn.
    for (int index : {-1, 3}) {
        EXPECT_EQ(manager->SelectTheme(index, false), 0) << index;
        EXPECT_EQ(manager->GetThemeId(), 0);
        EXPECT_EQ(manager->CurrentThemeInfo().ThemeFile, QStringLiteral("Blue.jebtheme"));
    }
}

// Separates the results of LoadTheme: 1 means loaded from its file, 3 that the file exists but
// lacks the skin, and 0 that the built-in theme is used because the file or the name is unknown.
// Only result 3 leaves the previous colours in place.
TEST_F(ThemeTest, SkinMissingFromItsFileKeepsTheColours) {
    WriteThemes();
    TJebSkinManager skins(QStringLiteral("Sky Blue"));
    skins.ScanThemeFolder(ThemeFolder());
    ASSERT_EQ(skins.LoadTheme(QStringLiteral("Autumn")), 1);
    // Entries are added by hand because a scan would only list skins that are really in the files.
    skins.GetThemeList().push_back({QStringLiteral("Gone"), QStringLiteral("A.jebtheme")});
    EXPECT_EQ(skins.LoadTheme(QStringLiteral("Gone")), 3);
    EXPECT_EQ(skins.GetLightBackground(), kAutumnLight);
    skins.GetThemeList().push_back({QStringLiteral("NoFile"), QStringLiteral("Z.jebtheme")});
    EXPECT_EQ(skins.LoadTheme(QStringLiteral("NoFile")), 0);
    EXPECT_EQ(skins.GetLightBackground(), 16380135);
    EXPECT_EQ(skins.LoadTheme(QStringLiteral("Unknown")), 0);
}

TEST_F(ThemeTest, StoredChoiceIsUsedAtTheNextStart) {
    WriteThemes();
    // With true as the second argument the choice is also stored, as the file name and not the
    // index. A new manager therefore looks up B.jebtheme and arrives at index 1 again.
    GetThemeManager()->SelectTheme(1, true);
    EXPECT_EQ(
        TIniFile(ThemeIni())
            .ReadString(QStringLiteral("ThemeSettings"), QStringLiteral("ThemeId"), QString()),
        QStringLiteral("B.jebtheme"));
    ResetThemeManager();
    EXPECT_EQ(GetThemeManager()->GetThemeId(), 1);

    GetThemeManager()->SelectThemeByIndex(2);
    EXPECT_EQ(GetThemeManager()->GetThemeId(), 1) << "takes effect at the next start";
    ResetThemeManager();
    EXPECT_EQ(GetThemeManager()->GetThemeId(), 2);

    // The built-in theme's own file name and a name that is not in the list both lead to index 0.
    for (const char* stored : {"Blue.jebtheme", "Nothing.jebtheme"}) {
        ASSERT_TRUE(TIniFile(ThemeIni())
                        .WriteString(QStringLiteral("ThemeSettings"), QStringLiteral("ThemeId"),
                                     QString::fromLatin1(stored)));
        ResetThemeManager();
        EXPECT_EQ(GetThemeManager()->GetThemeId(), 0) << stored;
    }
}

// Three forms register: one is repainted, one is deleted before the broadcast, and one is told
// about the theme but keeps its palette.
TEST_F(ThemeTest, BroadcastReachesLiveFormsAndPaintsThem) {
    WriteThemes();
    auto first = std::make_unique<TThemedForm>();
    auto* freed = new TThemedForm;
    auto untagged = std::make_unique<TThemedForm>();
    // In spite of the variable's name this form carries tag 1, which for a form turns painting
    // off.
    untagged->SetTag(1);
    for (TfrmJov* form : {static_cast<TfrmJov*>(first.get()), static_cast<TfrmJov*>(freed),
                          static_cast<TfrmJov*>(untagged.get())})
        form->RegisterThemeClient();
    ASSERT_EQ(first->received.size(), 1u) << "the current theme at registration";
    const QColor before = untagged->palette().color(QPalette::Window);
    // The broadcast below must skip this form; a pointer still held in the manager's list would
    // make it touch freed memory.
    delete freed;

    GetThemeManager()->SelectTheme(1, false);
    ASSERT_EQ(first->received.size(), 2u);
    EXPECT_EQ(first->received.back().LightBackground, kAutumnLight);
    EXPECT_EQ(first->palette().color(QPalette::Window), ColorToQColor(kAutumnLight));
    // The stored font colour 255 fills only the lowest byte, which is red.
    EXPECT_EQ(first->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    ASSERT_EQ(untagged->received.size(), 2u) << "Tag 1: not skinned, still told";
    EXPECT_EQ(untagged->palette().color(QPalette::Window), before);
}

// The controls are plain labels, and the kind property alone decides how they are treated. Tag 1
// works the other way round than on a form: it makes a panel skinned.
TEST_F(ThemeTest, FramesAreNotSkinnedPanelsOnlyWithTag1) {
    TThemedForm form;
    auto* frame = new QLabel(&form);
    frame->setProperty(kJovControlKindProperty, QStringLiteral("Frame"));
    auto* panel = new QLabel(&form);
    panel->setProperty(kJovControlKindProperty, QStringLiteral("Panel"));
    auto* skinnedPanel = new QLabel(&form);
    skinnedPanel->setProperty(kJovControlKindProperty, QStringLiteral("Panel"));
    skinnedPanel->setProperty("Tag", 1);
    auto* label = new QLabel(&form);
    // Registration already applies the current theme, so the properties and child controls have to
    // be in place before this call.
    form.RegisterThemeClient();
    const QColor light = ColorToQColor(BuiltInThemeColors()[5]);
    EXPECT_NE(frame->palette().color(QPalette::Window), light);
    EXPECT_NE(panel->palette().color(QPalette::Window), light);
    EXPECT_EQ(skinnedPanel->palette().color(QPalette::Window), light);
    EXPECT_EQ(label->palette().color(QPalette::Window), light);
}

TEST_F(ThemeTest, PreviewedFormKeepsItsLookAndOthersKeepTheCurrentTheme) {
    WriteThemes();
    TThemedForm previewed;
    TThemedForm other;
    previewed.RegisterThemeClient();
    other.RegisterThemeClient();
    // Applies theme 1 to this form alone and takes it out of later broadcasts.
    ChangeFormTheme(&previewed, 1);
    EXPECT_EQ(previewed.received.back().LightBackground, kAutumnLight);
    EXPECT_EQ(other.received.size(), 1u);
    EXPECT_EQ(GetThemeManager()->CurrentThemeInfo().LightBackground, 16380135)
        << "a preview does not change the theme in use";

    GetThemeManager()->SelectTheme(2, false);
    // One theme from registration and one from the preview; a third would mean that the broadcast
    // still reached the form.
    EXPECT_EQ(previewed.received.size(), 2u) << "no longer follows broadcasts";
    EXPECT_EQ(other.received.size(), 2u);
}

}  // namespace
