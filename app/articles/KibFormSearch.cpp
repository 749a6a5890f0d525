#include "KibFormSearch.h"

#include "CoreLog.h"
#include "KibFrameSearch.h"
#include "KibLibDlg.h"
#include "KibSearchManager.h"
#include "dmApplicationMain.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QLineEdit>
#include <QMenu>
#include <QToolBar>
#include <QVBoxLayout>

TfrmKibSearch::TfrmKibSearch() {
    setObjectName(QStringLiteral("frmKibSearch"));
    resize(900, 600);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    bar_ = new QToolBar(this);
    bar_->setObjectName(QStringLiteral("dxRibbon"));
    bar_->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    layout->addWidget(bar_);

    frame_ = new TframSearch(this);
    layout->addWidget(frame_, 1);

    acGo_ = frame_->acStartSearch();
    bar_->addAction(acGo_);
    acEdit_ = new QAction(QStringLiteral("Edit"), this);
    acEdit_->setObjectName(QStringLiteral("acEdit"));
    acEdit_->setEnabled(false);
    connect(acEdit_, &QAction::triggered, frame_->acEditSelectedRecord(), &QAction::trigger);
    bar_->addAction(acEdit_);
    acInfoBar_ = new QAction(QStringLiteral("Info Bar"), this);
    acInfoBar_->setObjectName(QStringLiteral("acInfoBar"));
    connect(acInfoBar_, &QAction::triggered, frame_->acShowHideInfoBar(), &QAction::trigger);
    bar_->addAction(acInfoBar_);
    bar_->addAction(frame_->acSearchOption());
    acToggleRibbon_ = new QAction(QStringLiteral("Minimize the Ribbon"), this);
    acToggleRibbon_->setObjectName(QStringLiteral("acToggleRibbon"));
    connect(acToggleRibbon_, &QAction::triggered, this, [this] {
        const bool minimize = acToggleRibbon_->text() == u"Minimize the Ribbon";
        for (QAction* action : bar_->actions())
            if (action != acToggleRibbon_)
                action->setVisible(!minimize);
        acToggleRibbon_->setText(minimize ? QStringLiteral("Maximize the Ribbon")
                                          : QStringLiteral("Minimize the Ribbon"));
        acToggleRibbon_->setToolTip(acToggleRibbon_->text());
    });
    bar_->addSeparator();
    bar_->addAction(acToggleRibbon_);
    acClose()->setText(QStringLiteral("Close"));
    bar_->addAction(acClose());

    resultMenu_ = new QMenu(this);
    resultMenu_->addAction(acEdit_);
    acCopy_ = new QAction(QStringLiteral("Copy"), this);
    acCopy_->setObjectName(QStringLiteral("acCopy"));
    connect(acCopy_, &QAction::triggered, this, [this] {
        int kind = 0;
        int count = 0;
        frame_->GetCurrentPage(kind, count);
        if (kind == kSearchPageWeb)
            frame_->CopyFromBrowser();
    });
    webMenu_ = new QMenu(this);
    webMenu_->addAction(acCopy_);

    engineMenu_ = new QMenu(this);
    engineMenu_->setObjectName(QStringLiteral("pmEngine"));
    for (int16_t engine : {kSearchEngineGoogle, kSearchEngineWikipedia}) {
        QAction* item = engineMenu_->addAction(
            engine == kSearchEngineGoogle ? QStringLiteral("Google") : QStringLiteral("Wikipedia"));
        connect(item, &QAction::triggered, this, [this, engine] { frame_->SetWebEngine(engine); });
    }
    QMenu* defaults = engineMenu_->addMenu(QStringLiteral("Default Search Service"));
    defaultEngines_ = new QActionGroup(this);
    for (int16_t engine : {kSearchEngineGoogle, kSearchEngineWikipedia}) {
        QAction* item = defaults->addAction(
            engine == kSearchEngineGoogle ? QStringLiteral("Google") : QStringLiteral("Wikipedia"));
        item->setCheckable(true);
        item->setData(engine);
        defaultEngines_->addAction(item);
        connect(item, &QAction::triggered, this, [this, engine] { SetDefaultEngine(engine); });
    }

    frame_->OnSearchStart = [this](const QString& keyword) {
        setWindowTitle(QStringLiteral("\"%1\" Search Results").arg(SearchCaptionKeyword(keyword)));
    };
    frame_->OnSearchFinish = [this](TKibSearchSummaryRec& summary) { PassSearchFinished(summary); };
    frame_->OnResultMenu = [this] { resultMenu_->popup(QCursor::pos()); };
    frame_->OnWebMenu = [this](int x, int y) { webMenu_->popup(QPoint(x, y)); };
    frame_->OnEngineMenu = [this](int x, int y) { engineMenu_->popup(QPoint(x, y)); };
    frame_->OnResultPageChange = [this](int kind, int count) { UpdateEditCommand(kind, count); };

    engine_ = KibSearchManager()->GetDefaultSearchEngine();
    PressEngine(engine_);
    setWindowTitle(QStringLiteral("Search - ") + QApplication::applicationDisplayName());
}

TfrmKibSearch::~TfrmKibSearch() {
    // The hand-over of a running search goes to this window's handle.
    frame_->WaitForSearch();
}

void TfrmKibSearch::GetStorageName(QString& name) const {
    name = QStringLiteral("Search");
}

void TfrmKibSearch::SearchWith(const TKibSearchInfoRec& request) {
    frame_->ApplyRequest(request);
    show();
    frame_->RunSearch(request);
}

void TfrmKibSearch::ShowForModule(int16_t kind) {
    frame_->SelectModule(kind);
    show();
}

void TfrmKibSearch::showEvent(QShowEvent* event) {
    TfrmTask::showEvent(event);
    frame_->KeywordBox()->setFocus();
}

void TfrmKibSearch::PassSearchFinished(TKibSearchSummaryRec& summary) {
    (void)SendMessage(Handle(), WM_KIB_SEARCH_FINISHED, reinterpret_cast<WPARAM>(&summary), 0);
}

LRESULT TfrmKibSearch::FormMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        case WM_KIB_SEARCH_FINISHED: {
            if (wParam == 0)
                return 0;
            frame_->ShowSearchResults(*reinterpret_cast<const TKibSearchSummaryRec*>(wParam));
            int kind = 0;
            int count = 0;
            frame_->GetCurrentPage(kind, count);
            UpdateEditCommand(kind, count);
            return 0;
        }
        case WM_KIB_DEFAULT_SEARCH_ENGINE_CHANGED:
            if (static_cast<int16_t>(lParam) != engine_) {
                engine_ = static_cast<int16_t>(lParam);
                PressEngine(engine_);
            }
            return 0;
        case WM_KIB_CLOSE_APP_MENU:
            return 0;
        default:
            return TfrmTask::FormMessage(msg, wParam, lParam);
    }
}

void TfrmKibSearch::PressEngine(int16_t engine) {
    for (QAction* item : defaultEngines_->actions())
        item->setChecked(item->data().toInt() == engine);
}

void TfrmKibSearch::SetDefaultEngine(int16_t engine) {
    engine_ = engine;
    PressEngine(engine);
    KibSearchManager()->SetDefaultSearchEngine(engine);
    if (dmApplicationMain())
        dmApplicationMain()->BroadcastToForms(WM_KIB_DEFAULT_SEARCH_ENGINE_CHANGED, 0, engine);
}

void TfrmKibSearch::UpdateEditCommand(int kind, int count) {
    static const char* const hints[] = {"", "Edit Entry", "Edit Note", "Edit Photo"};
    if (kind < 1 || kind > 3) {
        acEdit_->setEnabled(false);
        return;
    }
    acEdit_->setEnabled(count > 0);
    acEdit_->setToolTip(QString::fromLatin1(hints[kind]));
}

void TfrmKibSearch::closeEvent(QCloseEvent* event) {
    if (frame_->Searching()) {
        event->ignore();
        ShowInfoMessage(QStringLiteral("Searching..."), this);
        return;
    }
    (void)PostMessage(Handle(), WM_KIB_CLOSE_APP_MENU);
    TfrmTask::closeEvent(event);
}
