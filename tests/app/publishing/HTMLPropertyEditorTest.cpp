#include "GistrelTables.h"
#include "JovHTMLProperties.h"
#include "KibDataHTMLProperty.h"
#include "KibDlgHTMLPropertyEditor.h"
#include "KibLibDlg.h"
#include "TestWidgetApp.h"
#include "WidgetShot.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// Gistrel with the program's own tables, or one that cannot describe any tag.
class TRefusingGistrel final : public TGistrel {
public:
    bool GetHTMLTagProperties(const QString&, TVeyHTMLTagPropertiesRec& Properties,
                              QString& ErrorText) override {
        Properties = {};
        ErrorText = QStringLiteral("The tag tables are damaged.");
        return false;
    }
};

IPtr<IGistrel> Tables() {
    return IPtr<IGistrel>(MakeInterfaced<TGistrel>());
}

TJovHTMLPropertiesArray Pairs(std::initializer_list<std::pair<const char*, const char*>> list) {
    TJovHTMLPropertiesArray pairs;
    for (const auto& [name, value] : list)
        pairs.append({QString::fromLatin1(name), QString::fromLatin1(value)});
    return pairs;
}

QStringList Texts(const TJovHTMLPropertiesArray& pairs) {
    QStringList texts;
    for (const TJovHTMLPropertyRec& p : pairs)
        texts << p.Name + u'=' + p.Value;
    return texts;
}

QStringList Column(TClientDataSet& list, const char* field) {
    QStringList values;
    for (int row = 0; row < list.RecordCount(); ++row)
        values << list.ValueAt(row, list.FieldIndex(QString::fromLatin1(field))).toString();
    return values;
}

// Runs the steps once the dialog is the modal window.
void WhenModal(QWidget* window, std::function<void()> steps) {
    QTimer::singleShot(10, window, [window, steps] {
        if (QApplication::activeModalWidget() != window) {
            WhenModal(window, steps);
            return;
        }
        steps();
    });
}

struct LinkKindCase {
    const char* Name;
    QString Link;
    uint8_t Kind;
};

TEST(HTMLProperties, LinkKindsInTheirOrder) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("MAILTO:notes"));
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    const LinkKindCase cases[] = {
        {"mailto", QStringLiteral("mailto:ann@127.0.0.1"), kJovLinkMail},
        {"mailto without at", QStringLiteral("mailto:ann"), kJovLinkMail},
        {"bookmark", QStringLiteral("#top"), kJovLinkBookmark},
        {"bookmark with at", QStringLiteral("#a@b"), kJovLinkBookmark},
        {"file prefix", QStringLiteral("file:///tmp/a@b.txt"), kJovLinkLocalFile},
        {"existing file", file, kJovLinkLocalFile},
        {"at sign inside", QStringLiteral("ann@127.0.0.1"), kJovLinkMail},
        {"MAILTO no at", QStringLiteral("MAILTO:ann"), kJovLinkWeb},
        {"FILE prefix", QStringLiteral("FILE:/nowhere"), kJovLinkWeb},
        {"web", QStringLiteral("http://127.0.0.1/post"), kJovLinkWeb},
        {"empty", QString(), kJovLinkWeb},
    };
    for (const LinkKindCase& c : cases) {
        QString link = c.Link;
        EXPECT_EQ(TJovHTMLProperties::GetLinkKind(link), c.Kind) << c.Name;
    }
}

TEST(HTMLProperties, AnEmptyValueIsNeverGiven) {
    TJovHTMLProperties properties;
    properties.SetValue(QStringLiteral("target"), QStringLiteral("_blank"));
    properties.SetValue(QStringLiteral("rel"), QString());
    TJovHTMLPropertiesArray given = Pairs({{"stale", "x"}});
    properties.GetNonEmptyProperties(given);
    EXPECT_EQ(Texts(given), QStringList{"target=_blank"});
    properties.SetIntValue(QStringLiteral("border"), 2);
    EXPECT_EQ(properties.GetIntValue(QStringLiteral("border")), 2);
    EXPECT_EQ(properties.GetIntValue(QStringLiteral("target")), 0);
}

class HTMLPropertyModule : public ::testing::Test {
protected:
    void SetUp() override {
        (void)EnsureWidgetTestApp();
        SetKibMessageAnswerHook([this](const TKibMessageRequest& request) {
            Shown << request.Text;
            return TKibMessageAnswer{IDOK, false};
        });
    }
    void TearDown() override { SetKibMessageAnswerHook({}); }

    QStringList Shown;
};

TEST_F(HTMLPropertyModule, PairsGoToTheirRowsWhateverTheCaseAndHiddenOnesAreDropped) {
    TdmHTMLProperty module(Tables());
    module.Load(kJovTagAnchor, Pairs({{"HREF", "http://127.0.0.1/"},
                                      {"href", "http://127.0.0.1/b"},
                                      {"Title", "hint"},
                                      {"TARGET", "_blank"},
                                      {"onClick", "go()"},
                                      {"data-x", "unknown"}}));
    const QStringList names = Column(module.cdsUIAttributes, "Attribute");
    EXPECT_FALSE(names.contains(QStringLiteral("href"), Qt::CaseInsensitive));
    EXPECT_FALSE(names.contains(QStringLiteral("title"), Qt::CaseInsensitive));
    ASSERT_TRUE(names.contains(QStringLiteral("target")));
    EXPECT_EQ(Column(module.cdsUIAttributes, "Value").at(names.indexOf(QStringLiteral("target"))),
              QStringLiteral("_blank"));
    // The name stays the definition's; the cursor is back on the first row.
    TJovHTMLPropertiesArray result;
    module.GetProperties(result);
    EXPECT_EQ(Texts(result), QStringList({"target=_blank", "onclick=go()"}));
    EXPECT_EQ(module.cdsUIAttributes.RecNo(), 1);

    // The picture's hidden attributes are its own dialog's.
    module.Load(kJovTagImage, Pairs({{"SRC", "a.png"}, {"ALT", "x"}, {"loading", "lazy"}}));
    module.GetProperties(result);
    EXPECT_EQ(Texts(result), QStringList{"loading=lazy"});
}

TEST_F(HTMLPropertyModule, AttributesWithAllowedValuesHaveADropDown) {
    TdmHTMLProperty module(Tables());
    module.Load(kJovTagAnchor, {});
    const TKibValueComboItem* target = module.FindValueEditor(QStringLiteral("target"));
    ASSERT_TRUE(target);
    EXPECT_EQ(target->Items, QStringList({"", "_blank", "_self", "_parent", "_top"}));
    EXPECT_TRUE(target->Sorted);
    EXPECT_EQ(module.FindValueEditor(QStringLiteral("name")), nullptr);
    EXPECT_EQ(module.FindValueEditor(QStringLiteral("onclick")), nullptr);
    // A tag of no drop-downs leaves none behind from the last one.
    module.Load(kJovTagTable, {});
    EXPECT_EQ(module.FindValueEditor(QStringLiteral("target")), nullptr);
    EXPECT_TRUE(module.FindValueEditor(QStringLiteral("rules")));
    EXPECT_TRUE(Shown.isEmpty());
}

class HTMLPropertyDialog : public HTMLPropertyModule {
protected:
    int Run(IPtr<IGistrel> resources, uint8_t tag, TJovHTMLPropertiesArray& pairs,
            const std::function<void(TfrmKibDlgHTMLPropertyEditor&)>& steps) {
        TfrmKibDlgHTMLPropertyEditor dialog(nullptr, std::move(resources));
        dialog.SetFreeOnClose(false);
        WhenModal(&dialog, [&] {
            steps(dialog);
            // A failed step must not leave the modal loop running.
            if (dialog.ModalResult() == 0) {
                ADD_FAILURE() << "the steps left the dialog open";
                dialog.SetModalResult(mrCancel);
            }
        });
        return dialog.Execute(tag, pairs);
    }

    static QModelIndex ValueOf(QTableView* grid, const QString& name) {
        QAbstractItemModel* model = grid->model();
        for (int row = 0; row < model->rowCount(); ++row) {
            if (model->index(row, 0).data().toString() == name)
                return model->index(row, 1);
        }
        return {};
    }
};

TEST_F(HTMLPropertyDialog, OkGivesThePairsWithAValueAndAClearedOneIsGone) {
    TJovHTMLPropertiesArray pairs =
        Pairs({{"target", "_blank"}, {"rel", "nofollow"}, {"onmouseover", "hint()"}});
    const int result = Run(Tables(), kJovTagAnchor, pairs, [&](TfrmKibDlgHTMLPropertyEditor& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("HTML Property Editor"));
        EXPECT_EQ(d.lblTag()->text(), QStringLiteral("<a>"));
        EXPECT_EQ(d.lblHeading()->text(),
                  QStringLiteral("Configure attributes and JavaScript events for <a> tag"));
        EXPECT_EQ(d.cxpcProperties()->tabText(0), QStringLiteral("Attibutes"));
        EXPECT_EQ(d.cxpcProperties()->tabText(1), QStringLiteral("Events"));
        QTableView* grid = d.cxgAttributes();
        EXPECT_FALSE(ValueOf(grid, QStringLiteral("href")).isValid());
        const QModelIndex target = ValueOf(grid, QStringLiteral("target"));
        ASSERT_TRUE(target.isValid());
        EXPECT_EQ(target.data().toString(), QStringLiteral("_blank"));
        EXPECT_FALSE(grid->model()->flags(target.siblingAtColumn(0)) & Qt::ItemIsEditable);
        // Allowed values edit in a drop-down, free ones in a line.
        grid->setCurrentIndex(target);
        grid->edit(target);
        auto* combo = qobject_cast<QComboBox*>(grid->indexWidget(target));
        ASSERT_TRUE(combo);
        EXPECT_EQ(combo->itemText(0), QString());
        EXPECT_EQ(combo->currentText(), QStringLiteral("_blank"));
        combo->setCurrentIndex(combo->findText(QStringLiteral("_top")));
        SaveWidgetShot(d, "html-property-editor");
        const QModelIndex name = ValueOf(grid, QStringLiteral("name"));
        grid->setCurrentIndex(name);
        grid->edit(name);
        EXPECT_TRUE(qobject_cast<QLineEdit*>(grid->indexWidget(name)));
        // The user empties the rel value.
        grid->model()->setData(ValueOf(grid, QStringLiteral("rel")), QString(), Qt::EditRole);
        d.btnOk()->click();
    });
    EXPECT_EQ(result, mrOk);
    EXPECT_EQ(Texts(pairs), QStringList({"target=_top", "onmouseover=hint()"}));
}

TEST_F(HTMLPropertyDialog, CancelKeepsTheArrayExactly) {
    // Also pairs the dialog would drop or reorder.
    const TJovHTMLPropertiesArray given =
        Pairs({{"onclick", "a()"}, {"HREF", "x"}, {"data-x", "1"}, {"target", "_self"}});
    TJovHTMLPropertiesArray pairs = given;
    const int result = Run(Tables(), kJovTagAnchor, pairs, [](TfrmKibDlgHTMLPropertyEditor& d) {
        d.cxgAttributes()->model()->setData(ValueOf(d.cxgAttributes(), QStringLiteral("target")),
                                            QStringLiteral("_top"), Qt::EditRole);
        d.btnCancel()->click();
    });
    EXPECT_EQ(result, mrCancel);
    EXPECT_EQ(Texts(pairs), Texts(given));
}

TEST_F(HTMLPropertyDialog, GistrelRefusingShowsItsTextAndOkGivesNothing) {
    TJovHTMLPropertiesArray pairs = Pairs({{"target", "_blank"}});
    const int result = Run(IPtr<IGistrel>(MakeInterfaced<TRefusingGistrel>()), kJovTagAnchor, pairs,
                           [](TfrmKibDlgHTMLPropertyEditor& d) {
                               EXPECT_EQ(d.cxgAttributes()->model()->rowCount(), 0);
                               EXPECT_EQ(d.cxgEvents()->model()->rowCount(), 0);
                               d.btnOk()->click();
                           });
    EXPECT_EQ(Shown, QStringList{"The tag tables are damaged."});
    EXPECT_EQ(result, mrOk);
    EXPECT_TRUE(pairs.isEmpty());
}

}  // namespace
