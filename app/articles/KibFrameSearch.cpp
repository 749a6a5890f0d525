/*
 * Runs a keyword search over articles, notes, photos and the web, each with its own tabs.
 * StartSearch checks a request, RunSearch unbinds the grids and lends the three result sets to a
 * worker, and ThreadFinished hands the summary to ShowSearchResults, which binds the grids again.
 * Until then the frame must leave the sets alone, so models are detached and busy_ holds back
 * counts. Web searches need no worker: they open browser tabs behind the four fixed pages.
 */
#include "KibFrameSearch.h"

#include "CoreLog.h"
#include "DataSetModel.h"
#include "Exception.h"
#include "KibDataMainFunction.h"
#include "KibDataSearchThread.h"
#include "KibDataTavrickDB.h"
#include "KibFrameSearchBrowser.h"
#include "KibLibDlg.h"
#include "KibSearchManager.h"
#include "LannixIntf.h"
#include "MessageWindow.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QProgressBar>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <mutex>

namespace {

// Guards openers, which is shared by all search frames in the process.
std::mutex openersMutex;
TKibSearchResultOpeners openers;

// Edit is offered only on pages whose rows something opens.
bool CanOpen(int kind) {
    std::lock_guard lock(openersMutex);
    switch (kind) {
        case kSearchPageArticles:
            return bool(openers.OpenArticle);
        case kSearchPageNotes:
            return bool(openers.OpenNote);
        case kSearchPagePhotos:
            return bool(openers.OpenPhoto);
        default:
            return false;
    }
}

constexpr UINT kShowResults = WM_KIB_SEARCH_FINISHED;

// These arrays, like those inside the methods below, are indexed by page kind: 0 for the tips
// page, then articles, notes and photos. Their order must match the order of the tabs.
const char* const kTabCaptions[] = {"Info", "Entry", "Note", "Photo"};
const char* const kCountCaptions[] = {"", "Entry (%1)", "Note (%1)", "Photo (%1)"};
const char* const kKeyFields[] = {"", "CVKDAR_ID", "CVKDN_ID", "CVKDP_ID"};

// A result grid's columns with their captions.
class TSearchResultModel final : public TDataSetModel {
public:
    TSearchResultModel(TClientDataSet& dataSet, QStringList fields, QStringList captions,
                       QObject* parent)
        : TDataSetModel(dataSet, std::move(fields), parent) {
        SetCaptions(std::move(captions));
    }

    // The first column shows the picture of that field.
    void SetThumbnailField(int field) { thumbnail_ = field; }

    [[nodiscard]] QVariant data(const QModelIndex& index, int role) const override {
        // Only the picture of column 0 is special, and only once a thumbnail field is set; all
        // else comes from the base model.
        if (role != Qt::DecorationRole || thumbnail_ < 0 || index.column() != 0)
            return TDataSetModel::data(index, role);
        QPixmap picture;
        const QByteArray bytes =
            DataSet().ValueByBookmark(BookmarkOfRow(index.row()), thumbnail_).toByteArray();
        // A record without image bytes, or with bytes Qt cannot decode, shows no picture and
        // raises no error.
        if (bytes.isEmpty() || !picture.loadFromData(bytes))
            return QVariant();
        // Fits the picture into 96 by 96 and keeps its proportions: 400 by 200 becomes 96 by 48.
        // It is decoded and scaled anew on each request.
        return picture.scaled(96, 96, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    }

private:
    // Field index of the picture; a negative value means the grid shows none.
    int thumbnail_ = -1;
};

QTableView* NewGrid(QWidget* parent, const QString& name) {
    auto* grid = new QTableView(parent);
    grid->setObjectName(name);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // OpenSelected asks for selected rows, which Qt reports only where the whole row is selected.
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::ExtendedSelection);
    grid->setDragEnabled(true);
    grid->verticalHeader()->hide();
    grid->horizontalHeader()->setStretchLastSection(true);
    return grid;
}

// A keyword as a tab caption: "&" is shown, not taken as a mnemonic.
QString TabText(const QString& keyword) {
    QString text = SearchTabCaption(keyword);
    // A caption "R&D" becomes "R&&D", which the tab bar draws as "R&D".
    return text.replace(QLatin1Char('&'), QStringLiteral("&&"));
}

// The article rows as the grid reads them, with the values worked out per
// row.
void DeclareArticleFields(TClientDataSet& ds) {
    ds.AddField(QStringLiteral("CVKDAR_ID"), TFieldType::Integer);
    ds.AddField(QStringLiteral("CVKDAR_ARTICLE_TITLE"), TFieldType::String, 254);
    ds.AddField(QStringLiteral("CVKDAR_DRAFT"), TFieldType::String, 1);
    ds.AddField(QStringLiteral("CVKDAR_LOCK"), TFieldType::String, 1);
    for (const char* name : {"CVKDAR_ARTICLE_DATE", "CVKDAR_ARTICLE_TIME", "CVKDAR_DATE_CREATED",
                             "CVKDAR_TIME_CREATED", "CVKDAR_DATE_MODIFIED", "CVKDAR_TIME_MODIFIED",
                             "CVKDAR_LAST_PUB_DATETIME"})
        ds.AddField(QString::fromLatin1(name), TFieldType::DateTime);
    ds.AddField(QStringLiteral("CVKDAR_POST_COUNT"), TFieldType::Integer);
    ds.AddField(QStringLiteral("CVKDAR_ARTICLE_TYPE"), TFieldType::Integer);
    ds.AddField(QStringLiteral("CVKDAR_PUBLISH_STATUS"), TFieldType::Integer);
    for (const char* name :
         {"DraftIconIndex", "LockIconIndex", "ProcessedPublishStatus", "ArticleFormat"})
        ds.AddField(QString::fromLatin1(name), TFieldType::Integer, 0, TFieldKind::Calculated);
    for (const char* name : {"LastModified", "ArticleDateTime"})
        ds.AddField(QString::fromLatin1(name), TFieldType::DateTime, 0, TFieldKind::Calculated);
    // Fills the calculated fields of one row. Date and time are stored apart as day numbers and
    // added up: 45000.0 and 0.75 give 45000.75, six in the evening of that day. A null part counts
    // as 0.
    ds.SetOnCalcFields([](TClientDataSet& row) {
        const auto value = [&](const char* name) {
            return row.FieldValue(QString::fromLatin1(name));
        };
        const auto set = [&](const char* name, const QVariant& v) {
            row.SetFieldValue(QString::fromLatin1(name), v);
        };
        set("DraftIconIndex", value("CVKDAR_DRAFT").toString() == u"Y" ? 1 : 0);
        set("LockIconIndex", value("CVKDAR_LOCK").toString() == u"Y" ? 1 : 0);
        // Without a positive post count the status shown is 0, whatever the stored publish status
        // says.
        const QVariant posts = value("CVKDAR_POST_COUNT");
        set("ProcessedPublishStatus",
            posts.isNull() || posts.toInt() <= 0 ? 0 : value("CVKDAR_PUBLISH_STATUS").toInt());
        set("LastModified",
            value("CVKDAR_DATE_MODIFIED").toDouble() + value("CVKDAR_TIME_MODIFIED").toDouble());
        set("ArticleDateTime",
            value("CVKDAR_ARTICLE_DATE").toDouble() + value("CVKDAR_ARTICLE_TIME").toDouble());
        // Types 0 and 50 give format 0, types 1 and 51 give format 1, and other types leave the
        // field unset. A null type reads as 0.
        const int type = value("CVKDAR_ARTICLE_TYPE").toInt();
        if (type == 0 || type == 50)
            set("ArticleFormat", 0);
        else if (type == 1 || type == 51)
            set("ArticleFormat", 1);
    });
}

// The photo rows: the thumbnail stays bytes.
void DeclarePhotoFields(TClientDataSet& ds) {
    ds.AddField(QStringLiteral("CVKDP_ID"), TFieldType::Integer);
    ds.AddField(QStringLiteral("CVKDP_NAME"), TFieldType::String, 150);
    ds.AddField(QStringLiteral("CVKDP_DESCRIPTION"), TFieldType::String, 100);
    ds.AddField(QStringLiteral("CVKDP_COMMENT"), TFieldType::String);
    ds.AddField(QStringLiteral("CVKDP_THUMBNAIL"), TFieldType::Blob);
    ds.AddField(QStringLiteral("CVKDP_ORIGIN"), TFieldType::Integer);
    for (const char* name : {"CVKDP_CVKDL_ID", "CVKDP_CVKDFT_ID", "CVKDP_TBNL_CVKDFT_ID"})
        ds.AddField(QString::fromLatin1(name), TFieldType::LargeInt);
    ds.AddField(QStringLiteral("CVKDP_IMAGE_TYPE"), TFieldType::Integer);
    for (const char* name : {"CVKDP_DATE_TAKEN", "CVKDP_DATE_CREATED", "CVKDP_TIME_CREATED",
                             "CVKDP_DATE_MODIFIED", "CVKDP_TIME_MODIFIED"})
        ds.AddField(QString::fromLatin1(name), TFieldType::DateTime);
    ds.AddField(QStringLiteral("ShortCut"), TFieldType::Integer, 0, TFieldKind::Calculated);
    // ShortCut is 1 for an image type that is neither null nor 0, and 0 otherwise.
    ds.SetOnCalcFields([](TClientDataSet& row) {
        const QVariant type = row.FieldValue(QStringLiteral("CVKDP_IMAGE_TYPE"));
        row.SetFieldValue(QStringLiteral("ShortCut"), !type.isNull() && type.toInt() != 0 ? 1 : 0);
    });
}

}  // namespace

// Replaces all openers at once. Existing frames notice it the next time they test or open a row;
// their Edit action is not refreshed here.
void SetSearchResultOpeners(TKibSearchResultOpeners value) {
    std::lock_guard lock(openersMutex);
    openers = std::move(value);
}

TframSearch::TframSearch(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("framSearch"));
    // Receives the summary that ThreadFinished sends. The pointer in wParam is good only during
    // the call, so ShowSearchResults copies what it keeps.
    hidden_ = std::make_unique<TMessageWindow>([this](UINT msg, WPARAM wParam, LPARAM) {
        if (msg == kShowResults && wParam != 0)
            ShowSearchResults(*reinterpret_cast<const TKibSearchSummaryRec*>(wParam));
        return LRESULT(0);
    });

    acStartSearch_ = new QAction(QStringLiteral("Go"), this);
    acStartSearch_->setObjectName(QStringLiteral("acStartSearch"));
    acStartSearch_->setToolTip(QStringLiteral("Start Search"));
    connect(acStartSearch_, &QAction::triggered, this, [this] { StartSearch(); });
    acSearchOption_ = new QAction(QStringLiteral("Options"), this);
    acSearchOption_->setObjectName(QStringLiteral("acSearchOption"));
    connect(acSearchOption_, &QAction::triggered, this, [] {
        if (TdmMainFunction* functions = dmMainFunction())
            functions->acOptionsExecute();
    });
    acShowHideInfoBar_ = new QAction(QStringLiteral("Hide Information Pane"), this);
    acShowHideInfoBar_->setObjectName(QStringLiteral("acShowHideInfoBar"));
    connect(acShowHideInfoBar_, &QAction::triggered, this, [this] { ToggleInfoPane(); });
    acEditSelectedRecord_ = new QAction(QStringLiteral("Edit"), this);
    acEditSelectedRecord_->setObjectName(QStringLiteral("acEditSelectedRecord"));
    // Stays off until the current page has rows and an opener for them.
    acEditSelectedRecord_->setEnabled(false);
    connect(acEditSelectedRecord_, &QAction::triggered, this, [this] {
        int kind = 0;
        int count = 0;
        GetCurrentPage(kind, count);
        OpenSelected(kind);
    });

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);

    options_ = new QWidget(this);
    options_->setObjectName(QStringLiteral("nbOptions"));
    options_->setFixedWidth(220);
    auto* form = new QVBoxLayout(options_);
    auto* heading = new QLabel(QStringLiteral("Search Conditions"), options_);
    auto* from = new QLabel(QStringLiteral("Search from:"), options_);
    QFont bold = from->font();
    bold.setBold(true);
    from->setFont(bold);
    heading->setFont(bold);
    form->addWidget(heading);
    form->addWidget(from);
    entry_ = new QCheckBox(QStringLiteral("Entry"), options_);
    entry_->setObjectName(QStringLiteral("chkEntry"));
    note_ = new QCheckBox(QStringLiteral("Note"), options_);
    note_->setObjectName(QStringLiteral("chkNote"));
    photo_ = new QCheckBox(QStringLiteral("Photo"), options_);
    photo_->setObjectName(QStringLiteral("chkPhoto"));
    web_ = new QCheckBox(QStringLiteral("Web"), options_);
    web_->setObjectName(QStringLiteral("chkWeb"));
    engine_ = new QComboBox(options_);
    engine_->setObjectName(QStringLiteral("cbEngine"));
    engine_->addItems({QStringLiteral("Google"), QStringLiteral("Wikipedia")});
    // The engine matters only for web searches, so the box follows the Web check box through the
    // toggled signal below.
    engine_->setEnabled(false);
    for (QWidget* w : {static_cast<QWidget*>(entry_), static_cast<QWidget*>(note_),
                       static_cast<QWidget*>(photo_), static_cast<QWidget*>(web_),
                       static_cast<QWidget*>(engine_)})
        form->addWidget(w);
    // Notes are searched only when a window asks for them.
    note_->hide();
    auto* keywordLabel = new QLabel(QStringLiteral("Keyword:"), options_);
    keywordLabel->setFont(bold);
    form->addWidget(keywordLabel);
    keyword_ = new QLineEdit(options_);
    keyword_->setObjectName(QStringLiteral("edtKeyword"));
    keyword_->setMaxLength(250);
    form->addWidget(keyword_);
    go_ = new QPushButton(QStringLiteral("Go"), options_);
    go_->setObjectName(QStringLiteral("btnGo"));
    go_->setToolTip(QStringLiteral("Start Search"));
    form->addWidget(go_);
    newWindow_ = new QCheckBox(QStringLiteral("Show result in new window"), options_);
    newWindow_->setObjectName(QStringLiteral("chkNewWindow"));
    form->addWidget(newWindow_);
    form->addStretch(1);
    layout->addWidget(options_);

    connect(go_, &QPushButton::clicked, this, [this] { StartSearch(); });
    connect(keyword_, &QLineEdit::returnPressed, this, [this] { StartSearch(); });
    connect(web_, &QCheckBox::toggled, engine_, &QComboBox::setEnabled);
    // The stored engine is selected before the change signal is connected, so loading it does not
    // write it back. Any value other than 1 selects the first entry.
    engine_->setCurrentIndex(KibSearchManager()->GetDefaultSearchEngine() == 1 ? 1 : 0);
    connect(engine_, &QComboBox::currentIndexChanged, this, [](int index) {
        KibSearchManager()->SetDefaultSearchEngine(static_cast<int16_t>(index));
    });

    auto* right = new QVBoxLayout();
    hint_ = new QLabel(this);
    hint_->setObjectName(QStringLiteral("hsSummary"));
    hint_->hide();
    right->addWidget(hint_);
    pages_ = new QTabWidget(this);
    pages_->setObjectName(QStringLiteral("pcResults"));
    // The four fixed pages are created once, in the order of their kinds, and afterwards only
    // shown or hidden. A fixed page's tab index therefore equals its kind, which PageKind depends
    // on; removing or moving one would break that.
    for (int kind = 0; kind < 4; ++kind) {
        auto* page = new QWidget(pages_);
        auto* pageLayout = new QVBoxLayout(page);
        pageLayout->setContentsMargins(0, 0, 0, 0);
        // The tips page has no grid, so Grid returns null for it.
        if (kind > 0) {
            grids_[kind] = NewGrid(page, QStringLiteral("grdResult%1").arg(kind));
            pageLayout->addWidget(grids_[kind]);
            connect(grids_[kind], &QTableView::doubleClicked, this,
                    [this, kind](const QModelIndex& index) {
                        if (index.isValid())
                            OpenSelected(kind);
                    });
            grids_[kind]->setContextMenuPolicy(Qt::CustomContextMenu);
            connect(grids_[kind], &QWidget::customContextMenuRequested, this,
                    [this, kind](const QPoint& point) {
                        // The menu is offered over a row only, not over the empty part of the
                        // grid.
                        if (grids_[kind]->indexAt(point).isValid() && OnResultMenu)
                            OnResultMenu();
                    });
        }
        pages_->addTab(page, QString::fromLatin1(kTabCaptions[kind]));
        pages_->setTabVisible(kind, false);
    }
    pages_->tabBar()->hide();
    connect(pages_, &QTabWidget::currentChanged, this, [this] {
        // currentChanged also fires when code switches tabs; RunSearch clears the flag while it
        // does so.
        if (pageChangeAttached_)
            ResultPageChanged();
    });
    connect(pages_, &QTabWidget::tabCloseRequested, this,
            [this](int index) { CloseWebTab(index); });
    right->addWidget(pages_, 1);
    layout->addLayout(right, 1);

    // A single label serves all fixed pages: UpdateResultPanel moves it onto the page that is
    // empty and later parks it here again.
    notice_ = new QLabel(QStringLiteral("No search result."), pages_->widget(kSearchPageTips));
    notice_->setObjectName(QStringLiteral("lblNoResult"));
    notice_->setAlignment(Qt::AlignCenter);
    pages_->widget(kSearchPageTips)->layout()->addWidget(notice_);
    busyBar_ = new QProgressBar(this);
    busyBar_->setObjectName(QStringLiteral("imgBusy"));
    // An empty range makes the bar show endless activity instead of a percentage.
    busyBar_->setRange(0, 0);
    busyBar_->setTextVisible(false);
    busyBar_->setFixedWidth(160);
    busyBar_->hide();
    DeclareArticleFields(articles_);
    DeclarePhotoFields(photos_);
}

TframSearch::~TframSearch() {
    // The worker owns the result sets until its hand-over has run.
    WaitForSearch();
    // The grid models watch the result sets, which die before the child widgets.
    DetachGrids();
}

void TframSearch::SetLannixRoot(IPtr<ILannix> root) {
    // rootSet_ is kept apart from the pointer, so a root set to null is still used in place of the
    // program-wide one.
    root_ = std::move(root);
    rootSet_ = true;
}

// Any kind other than notes and photos yields the article set, so callers check first that the
// kind is 1 to 3.
TClientDataSet& TframSearch::ResultDataSet(int kind) {
    if (kind == kSearchPageNotes)
        return notes_;
    if (kind == kSearchPagePhotos)
        return photos_;
    return articles_;
}

QTableView* TframSearch::Grid(int kind) const {
    // Null for the tips page and web tabs, which callers use as the test for a page with a grid.
    return kind >= 1 && kind <= 3 ? grids_[kind] : nullptr;
}

// Turns the form into a request. It is also stored in request_, even if validation refuses it
// afterwards.
TKibSearchInfoRec TframSearch::BuildRequest() {
    TKibSearchInfoRec request;
    if (entry_->isChecked())
        request.Targets |= kSearchArticles;
    if (note_->isChecked())
        request.Targets |= kSearchNotes;
    if (photo_->isChecked())
        request.Targets |= kSearchPhotos;
    if (web_->isChecked()) {
        // The engine is filled in only for web searches; otherwise the request keeps its default.
        request.Targets |= kSearchWeb;
        request.Engine = static_cast<int16_t>(engine_->currentIndex());
    }
    request.Keyword = keyword_->text().trimmed();
    request_ = request;
    return request;
}

// Targets are checked before the keyword, so only one message appears at a time, and the focus
// goes to the control that needs input.
bool TframSearch::ValidateRequest(const TKibSearchInfoRec& request) {
    if (request.Targets == 0) {
        ShowInfoMessage(
            QStringLiteral("Please specify if you want to search in Entry, Photo or Web."), this);
        entry_->setFocus();
        return false;
    }
    if (request.Keyword.isEmpty()) {
        ShowInfoMessage(QStringLiteral("Please enter a keyword for your search."), this);
        keyword_->setFocus();
        return false;
    }
    return true;
}

void TframSearch::StartSearch() {
    // A search in a new window goes to the search manager and does not use this frame's result
    // sets, so it is allowed while a search is running here.
    if (newWindow_->isChecked()) {
        const TKibSearchInfoRec request = BuildRequest();
        if (ValidateRequest(request))
            KibSearchManager()->Search(request);
        return;
    }
    if (Searching())
        return;
    const TKibSearchInfoRec request = BuildRequest();
    if (ValidateRequest(request))
        RunSearch(request);
}

// A view does not own its model, so each one is deleted here, after the view has let go of it.
// Calling this again is harmless, as deleting a null model does nothing.
void TframSearch::DetachGrids() {
    for (int kind = 1; kind <= 3; ++kind) {
        if (!grids_[kind])
            continue;
        QAbstractItemModel* model = grids_[kind]->model();
        grids_[kind]->setModel(nullptr);
        delete model;
    }
}

// Binds a grid to its result set after a search. The kind must be 1 to 3, and a closed set leaves
// the grid without a model.
void TframSearch::AttachGrid(int kind) {
    static const QStringList fields[] = {
        {},
        {QStringLiteral("CVKDAR_ARTICLE_TITLE"), QStringLiteral("LastModified"),
         QStringLiteral("CVKDAR_LAST_PUB_DATETIME")},
        {QStringLiteral("CVKDN_CONTENT"), QStringLiteral("CVKDN_DATE_TIME_MODIFIED")},
        {QStringLiteral("CVKDP_NAME"), QStringLiteral("CVKDP_DESCRIPTION")}};
    static const QStringList captions[] = {
        {},
        {QStringLiteral("Title"), QStringLiteral("Last Modified"), QStringLiteral("Last Shared")},
        {QStringLiteral("Content"), QStringLiteral("Last Modified")},
        {QStringLiteral("Name"), QStringLiteral("Description")}};
    TClientDataSet& data = ResultDataSet(kind);
    if (!data.Active())
        return;
    QStringList shown;
    QStringList shownCaptions;
    for (int i = 0; i < fields[kind].size(); ++i) {
        // A field the set lacks is dropped together with its caption, which keeps both lists
        // aligned.
        if (data.FieldIndex(fields[kind][i]) >= 0) {
            shown.append(fields[kind][i]);
            shownCaptions.append(captions[kind][i]);
        }
    }
    // DetachGrids has usually removed the old model already; this covers binding twice without a
    // detach in between.
    delete grids_[kind]->model();
    auto* model = new TSearchResultModel(data, shown, shownCaptions, grids_[kind]);
    if (kind == kSearchPagePhotos) {
        // If the field is missing the index is negative, which turns the pictures off.
        model->SetThumbnailField(data.FieldIndex(QStringLiteral("CVKDP_THUMBNAIL")));
        grids_[kind]->setIconSize(QSize(96, 96));
        // The rows are taller than the 96 pixel pictures, which leaves some space between them.
        grids_[kind]->verticalHeader()->setDefaultSectionSize(110);
    }
    grids_[kind]->setModel(model);
    QHeaderView* header = grids_[kind]->horizontalHeader();
    // Undoes the stretching set by NewGrid: the first column now takes the spare width, and the
    // others fit their contents.
    header->setStretchLastSection(false);
    header->setSectionResizeMode(0, QHeaderView::Stretch);
    for (int column = 1; column < shown.size(); ++column)
        header->setSectionResizeMode(column, QHeaderView::ResizeToContents);
}

void TframSearch::RunSearch(const TKibSearchInfoRec& request) {
    request_ = request;
    // The tab changes below are made by code and must not run ResultPageChanged halfway through;
    // the flag is set again at the end.
    pageChangeAttached_ = false;
    hint_->hide();
    pages_->tabBar()->show();
    // A search of the web alone leaves the worker, the result sets and the tabs of the last search
    // as they are.
    if (request.Targets != kSearchWeb) {
        // The previous worker is done with the sets before they are lent again.
        thread_.reset();
        searching_ = true;
        resultsPending_ = true;
        acStartSearch_->setEnabled(false);
        go_->setEnabled(false);
        // The models watch the result sets, so they must be gone before the sets are emptied and
        // filled by the worker.
        DetachGrids();
        const uint8_t bits[] = {0, kSearchArticles, kSearchNotes, kSearchPhotos};
        int first = -1;
        // Shows a tab for each target asked for and marks it busy. With articles and photos
        // requested, tabs 1 and 3 appear, tab 2 is hidden and first ends as 1. Resetting the
        // captions removes the counts of the last search.
        for (int kind = 1; kind <= 3; ++kind) {
            pages_->setTabText(kind, QString::fromLatin1(kTabCaptions[kind]));
            const bool shown = (request.Targets & bits[kind]) != 0;
            pages_->setTabVisible(kind, shown);
            busy_[kind] = shown;
            if (shown && first < 0)
                first = kind;
        }
        pages_->setTabVisible(kSearchPageTips, false);
        if (first >= 0)
            pages_->setCurrentIndex(first);
        // Puts the busy bar on the current page, so it needs the busy flags and the page index set
        // above.
        UpdateResultPanel();

        for (TClientDataSet* data : {&articles_, &notes_, &photos_})
            if (data->Active())
                data->EmptyDataSet();
        thread_ = std::make_unique<TKibDataSearchThread>(rootSet_ ? root_ : LannixRoot(), articles_,
                                                         notes_, photos_);
        // The finish handler is set and OnSearchStart is called before the worker starts, so an
        // early end can neither be missed nor be reported before the start.
        thread_->OnFinish = [this](TKibSearchSummaryRec& summary) { ThreadFinished(summary); };
        if (OnSearchStart)
            OnSearchStart(request.Keyword);
        thread_->Start(request);
    }
    // Next to a local search the web tab opens in the background; it comes to the front only when
    // the web is the sole target.
    if (request.Targets & kSearchWeb)
        OpenWebSearchTab(request.Keyword, request.Engine, request.Targets == kSearchWeb);
    pageChangeAttached_ = true;
}

void TframSearch::ThreadFinished(TKibSearchSummaryRec& summary) {
    // The copy lives on this stack frame. SendMessage returns only after the receiver has handled
    // it, so the pointer stays valid; a posted message would arrive too late.
    TKibSearchSummaryRec copy = summary;
    searching_ = false;
    // A handler takes over the delivery entirely. It has to bring the summary to
    // ShowSearchResults, because that is where the Go button and the grids come back.
    if (OnSearchFinish) {
        OnSearchFinish(copy);
        return;
    }
    (void)SendMessage(hidden_->Handle(), kShowResults, reinterpret_cast<WPARAM>(&copy), 0);
}

void TframSearch::WaitForSearch() {
    // There is no thread before the first local search.
    if (thread_)
        thread_->WaitFor();
}

// Ends a local search on the screen: it binds the grids, writes the counts and the hint, and
// enables searching again.
void TframSearch::ShowSearchResults(const TKibSearchSummaryRec& summary) {
    summary_ = summary;
    resultsPending_ = false;
    busyBar_->hide();
    const int16_t modules[] = {0, kSearchModuleArticles, kSearchModuleNotes, kSearchModulePhotos};
    for (int kind = 1; kind <= 3; ++kind) {
        // Cleared for hidden pages too, so that no page is left looking busy.
        busy_[kind] = false;
        if (!pages_->isTabVisible(kind))
            continue;
        AttachGrid(kind);
        const int32_t count = SearchModuleCount(summary, modules[kind]);
        if (count > 0 && grids_[kind]->model())
            grids_[kind]->selectRow(0);
        // A module that a failure kept from its search shows no count.
        const bool searched =
            std::any_of(summary.ModuleResults.cbegin(), summary.ModuleResults.cend(),
                        [&](const TKibSearchModuleResultRec& result) {
                            return result.Module == modules[kind];
                        });
        // A module with 12 hits reads "Entry (12)" and one searched in vain "Entry (0)"; one
        // without a result record keeps the plain "Entry".
        pages_->setTabText(kind, searched ? QString::fromLatin1(kCountCaptions[kind]).arg(count)
                                          : QString::fromLatin1(kTabCaptions[kind]));
    }
    // Comes after the loop, because it reads the busy flags cleared there and the summary stored
    // above.
    UpdateResultPanel();
    // An error takes precedence over the total but still reports the records found before it. The
    // error text is inserted last, so a percent sign in it is not read as a placeholder.
    if (!summary.Error.isEmpty())
        hint_->setText(
            QStringLiteral("%1 records found in Pennolo database, then the search failed: %2")
                .arg(summary.Total)
                .arg(summary.Error));
    else if (summary.Total > 0)
        hint_->setText(QStringLiteral("%1 records found in Pennolo database.").arg(summary.Total));
    else
        hint_->setText(QStringLiteral("No record found in Pennolo database."));
    hint_->show();
    acStartSearch_->setEnabled(true);
    go_->setEnabled(true);
    int kind = 0;
    int count = 0;
    GetCurrentPage(kind, count);
    // The current page may be the same as before the search, in which case no page change would
    // update the action.
    acEditSelectedRecord_->setEnabled(CanOpen(kind) && count > 0);
}

// Maps a tab index to a page kind: -1, meaning no current tab, counts as the tips page, the fixed
// pages map to themselves, and each tab from kSearchPageWeb on is a web page.
int TframSearch::PageKind(int index) const {
    if (index < 0)
        return kSearchPageTips;
    return index >= kSearchPageWeb ? kSearchPageWeb : index;
}

void TframSearch::GetCurrentPage(int& kind, int& count) {
    kind = PageKind(pages_->currentIndex());
    count = 0;
    // A busy page reports 0 rows, since its set may still be in the worker's hands. Tips and web
    // pages report 0 as well.
    if (kind >= 1 && kind <= 3 && !busy_[kind]) {
        TClientDataSet& data = ResultDataSet(kind);
        count = data.Active() ? data.RecordCount() : 0;
    }
}

// Puts the current fixed page into one of three states: busy with the bar, empty with the notice
// in place of the grid, or filled with the grid alone.
void TframSearch::UpdateResultPanel() {
    const int kind = PageKind(pages_->currentIndex());
    QWidget* page = pages_->currentWidget();
    if (!page)
        return;
    if (kind >= 1 && kind <= 3 && busy_[kind]) {
        notice_->hide();
        // Changing the parent hides a widget, so show must follow. The position is worked out
        // once: on a page 500 wide the 160 wide bar starts at 170.
        busyBar_->setParent(page);
        busyBar_->move((page->width() - busyBar_->width()) / 2,
                       (page->height() - busyBar_->height()) / 2);
        busyBar_->show();
        busyBar_->raise();
        return;
    }
    busyBar_->hide();
    const int16_t modules[] = {-1, kSearchModuleArticles, kSearchModuleNotes, kSearchModulePhotos};
    const int32_t count = kind >= 1 && kind <= 3 ? SearchModuleCount(summary_, modules[kind]) : 0;
    if (count < 1) {
        // The label is added to a layout only when it comes from another page, so repeated calls
        // do not insert it twice.
        if (notice_->parentWidget() != page) {
            notice_->setParent(page);
            page->layout()->addWidget(notice_);
        }
        if (QTableView* grid = Grid(kind))
            grid->setVisible(false);
        notice_->show();
        return;
    }
    // A count of 1 or more occurs only for kinds 1 to 3, so the index is in range here.
    grids_[kind]->setVisible(true);
    notice_->hide();
    notice_->setParent(pages_->widget(kSearchPageTips));
    pages_->widget(kSearchPageTips)->layout()->addWidget(notice_);
}

void TframSearch::ResultPageChanged() {
    const int kind = PageKind(pages_->currentIndex());
    pages_->setTabsClosable(kind == kSearchPageWeb);
    if (kind == kSearchPageWeb) {
        // Making tabs closable gives each of them a button, so those of the fixed pages are hidden
        // again; only web tabs can be closed.
        for (int i = 0; i < kSearchPageWeb; ++i)
            if (QWidget* button = pages_->tabBar()->tabButton(i, QTabBar::RightSide))
                button->hide();
    } else {
        UpdateResultPanel();
    }
    int count = 0;
    int currentKind = 0;
    GetCurrentPage(currentKind, count);
    // Edit depends on both the page's opener and its rows, so it is worked out again for each
    // page.
    acEditSelectedRecord_->setEnabled(CanOpen(currentKind) && count > 0);
    if (OnResultPageChange)
        OnResultPageChange(currentKind, count);
}

// Only ticks boxes and never clears one, so the targets are added to those already chosen.
void TframSearch::ApplyRequest(const TKibSearchInfoRec& request) {
    if (request.Targets & kSearchArticles)
        entry_->setChecked(true);
    if (request.Targets & kSearchNotes)
        note_->setChecked(true);
    if (request.Targets & kSearchPhotos)
        photo_->setChecked(true);
    if (request.Targets & kSearchWeb)
        web_->setChecked(true);
    // This goes through the box's change signal, so a different engine also becomes the stored
    // default.
    engine_->setCurrentIndex(request.Engine == 1 ? 1 : 0);
    keyword_->setText(request.Keyword);
}

// Leaves one local target ticked, or none for an unknown module; the Web box is not touched.
void TframSearch::SelectModule(int16_t kind) {
    entry_->setChecked(kind == kSearchModuleArticles);
    note_->setChecked(kind == kSearchModuleNotes);
    photo_->setChecked(kind == kSearchModulePhotos);
}

void TframSearch::OpenWebSearchTab(const QString& keyword, int16_t engine, bool activate) {
    auto* browser = new TframSearchBrowser(pages_);
    const int index = pages_->addTab(browser, TabText(keyword));
    pages_->tabBar()->show();
    browser->SetCloseButtonVisible(false);
    browser->OnSearch = [this](int, const QString& text, int16_t searchEngine) {
        // Uses the tab that is current when the search is reported, not the index from when this
        // tab was made, since closing tabs shifts the later ones.
        RetitleWebTab(pages_->currentIndex(), text, searchEngine);
    };
    browser->OnContextMenu = [this](int x, int y) {
        if (OnWebMenu)
            OnWebMenu(x, y);
    };
    connect(browser->EngineButton(), &QToolButton::clicked, this, [this, browser] {
        // The lower left corner of the button in screen coordinates, so a menu can open right
        // under it.
        const QPoint point =
            browser->EngineButton()->mapToGlobal(QPoint(0, browser->EngineButton()->height()));
        if (OnEngineMenu)
            OnEngineMenu(point.x(), point.y());
    });
    browser->SetTabIndex(index);
    browser->Search(keyword, engine);
    if (activate) {
        pages_->setCurrentIndex(index);
        // Set here as well, because RunSearch has page change handling switched off when it calls
        // this.
        pages_->setTabsClosable(true);
    }
}

void TframSearch::RetitleWebTab(int index, const QString& keyword, int16_t) {
    // Fixed pages are left alone, so a browser search reported while a result page is current does
    // not overwrite that page's caption.
    if (index >= kSearchPageWeb)
        pages_->setTabText(index, TabText(keyword));
}

void TframSearch::CloseWebTab(int index) {
    if (index < kSearchPageWeb)
        return;
    // Before the last web tab goes, the first visible result page is selected, or the tips page if
    // there is none. Otherwise the tab widget would pick the next page by itself.
    if (pages_->count() == kSearchPageWeb + 1) {
        int first = -1;
        for (int kind = 1; kind <= 3 && first < 0; ++kind)
            if (pages_->isTabVisible(kind))
                first = kind;
        if (first >= 0)
            pages_->setCurrentIndex(first);
        else
            pages_->setCurrentIndex(kSearchPageTips);
    }
    QWidget* page = pages_->widget(index);
    // removeTab only detaches the page, so it is deleted separately.
    pages_->removeTab(index);
    delete page;
    if (PageKind(pages_->currentIndex()) != kSearchPageWeb)
        UpdateResultPanel();
}

// Returns the browser of the current tab and never null: on a fixed page it throws, and the
// commands that use it pass the exception on to their caller.
TframSearchBrowser* TframSearch::CurrentBrowser() const {
    auto* browser = dynamic_cast<TframSearchBrowser*>(pages_->currentWidget());
    if (pages_->currentIndex() < kSearchPageWeb || !browser)
        throw Exception(QStringLiteral("Not a web browser tab!"));
    return browser;
}

void TframSearch::CopyFromBrowser() {
    CurrentBrowser()->Copy();
}

void TframSearch::SetWebEngine(int16_t engine) {
    CurrentBrowser()->SetEngine(engine);
}

void TframSearch::ToggleInfoPane() {
    // isVisible is also false while the surrounding window is hidden; the call then asks for the
    // pane to be shown.
    const bool show = !options_->isVisible();
    options_->setVisible(show);
    acShowHideInfoBar_->setText(show ? QStringLiteral("Hide Information Pane")
                                     : QStringLiteral("Show Information Pane"));
    acShowHideInfoBar_->setToolTip(acShowHideInfoBar_->text());
    if (OnInfoPaneChange)
        OnInfoPaneChange(show);
}

// Opens each selected row of a grid by its key. A page without a grid, or a grid without a model
// as during a search, is left alone.
void TframSearch::OpenSelected(int kind) {
    QTableView* grid = Grid(kind);
    auto* model = grid ? dynamic_cast<TDataSetModel*>(grid->model()) : nullptr;
    if (!model)
        return;
    TKibSearchResultOpeners open;
    {
        std::lock_guard lock(openersMutex);
        // The openers are copied and the lock is released before they run, so an opener may itself
        // call SetSearchResultOpeners without blocking on the mutex.
        open = openers;
    }
    TClientDataSet& data = ResultDataSet(kind);
    const int key = data.FieldIndex(QString::fromLatin1(kKeyFields[kind]));
    // A set without its key field cannot name the records to open.
    if (key < 0)
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const QModelIndexList rows = grid->selectionModel()->selectedRows();
    for (const QModelIndex& row : rows) {
        // The view row is turned into a bookmark first, so the key is read without relying on the
        // set's current record.
        const QVariant id = data.ValueByBookmark(model->BookmarkOfRow(row.row()), key);
        // Each row has its own try block: a failure is logged, the next row still opens, and the
        // wait cursor is restored below.
        try {
            if (kind == kSearchPageArticles && open.OpenArticle)
                open.OpenArticle(id.toInt());
            else if (kind == kSearchPageNotes && open.OpenNote)
                open.OpenNote(id.toLongLong());
            else if (kind == kSearchPagePhotos && open.OpenPhoto)
                open.OpenPhoto(id.toInt());
        } catch (const std::exception& e) {
            qCWarning(lcCore) << "Opening a search result failed:" << e.what();
        }
    }
    QApplication::restoreOverrideCursor();
}
