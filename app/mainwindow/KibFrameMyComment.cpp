#include "KibFrameMyComment.h"

#include "DataSetModel.h"
#include "JovArticleTaskIntf.h"
#include "JovArticleTaskPropertiesIntf.h"
#include "JovForms.h"
#include "KibDataArticlePingServer.h"
#include "KibWizardMyCommentSetup.h"

#include <QAction>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>
#include <cmath>

TframMyComment::TframMyComment(QWidget* owner)
    : QWidget(owner), module_(std::make_unique<TdmArticlePingServer>()) {
    setObjectName(QStringLiteral("framMyComment"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    grid_ = new QTableView(this);
    grid_->setObjectName(QStringLiteral("cxgdbtvMyComment"));
    model_ = std::make_unique<TDataSetModel>(
        module_->cdsArticlePingServer,
        QStringList{QStringLiteral("PingURL"), QStringLiteral("BlogPermalink"),
                    QStringLiteral("Type")});
    model_->SetCaptions({QStringLiteral("Notification URL"), QStringLiteral("Post Permalink"),
                         QStringLiteral("Notification Type")});
    grid_->setModel(model_.get());
    grid_->setColumnHidden(2, true);
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->horizontalHeader()->setStretchLastSection(true);
    grid_->verticalHeader()->hide();
    layout->addWidget(grid_);
    connect(
        grid_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
        [this](const QModelIndex& current) {
            if (current.isValid())
                module_->cdsArticlePingServer.GotoBookmark(model_->BookmarkOfRow(current.row()));
        });
    // A double click on a target configures it, one beside the rows adds.
    grid_->viewport()->installEventFilter(this);

    emptyPanel_ = new QWidget(this);
    emptyPanel_->setObjectName(QStringLiteral("lmdpnfNoMyComment"));
    auto* panel = new QVBoxLayout(emptyPanel_);
    panel->addWidget(new QLabel(QStringLiteral("No comment yet."), emptyPanel_), 0,
                     Qt::AlignHCenter);
    add_ = new QPushButton(QStringLiteral("Add"), emptyPanel_);
    add_->setObjectName(QStringLiteral("btnAddMyComment"));
    panel->addWidget(add_, 0, Qt::AlignHCenter);

    auto action = [this](QAction*& field, const char* name, const QString& caption) {
        field = new QAction(caption, this);
        field->setObjectName(QString::fromLatin1(name));
        field->setToolTip(caption);
        addAction(field);
    };
    action(acAdd, "acAdd", QStringLiteral("Add New Comment"));
    action(acEditComment, "acEditComment", QStringLiteral("Configure Comment"));
    action(acRemove, "acRemove", QStringLiteral("Remove Comment"));
    connect(acAdd, &QAction::triggered, this, [this] { (void)AddComment(); });
    connect(acEditComment, &QAction::triggered, this, [this] { ConfigureComment(); });
    connect(acRemove, &QAction::triggered, this, [this] { RemoveComment(); });
    connect(add_, &QPushButton::clicked, acAdd, &QAction::trigger);
    Refresh();
}

TframMyComment::~TframMyComment() {
    grid_->setModel(nullptr);
}

void TframMyComment::LoadFromArticle(IJovArticleTask* Article) {
    IPtr<IJovArticleTaskProperties> properties;
    if (Article)
        Article->GetProperties(properties);
    if (properties)
        module_->LoadServers(properties->GetArticleId(), properties->GetPingServers());
    Refresh();
}

void TframMyComment::GetPingServers(TVeyArticlePingServerInfoArray& Servers) {
    module_->GetServers(Servers);
}

int TframMyComment::Run(bool Edit) {
    TfrmKibWizardMyCommentSetup wizard(window());
    if (RunWizard)
        return RunWizard(wizard, Edit);
    return Edit ? wizard.EditEntry(*module_) : wizard.Execute(*module_);
}

bool TframMyComment::AddComment() {
    if (Run(false) != mrOk)
        return false;
    Refresh();
    if (OnChanged)
        OnChanged();
    return true;
}

void TframMyComment::ConfigureComment() {
    if (!module_->HasPingServers())
        return;
    if (Run(true) != mrOk)
        return;
    Refresh();
    if (OnChanged)
        OnChanged();
}

void TframMyComment::RemoveComment() {
    if (!module_->HasPingServers())
        return;
    module_->DeleteFocused();
    Refresh();
    if (OnChanged)
        OnChanged();
}

void TframMyComment::Refresh() {
    const bool empty = !module_->HasPingServers();
    emptyPanel_->setVisible(empty);
    acEditComment->setEnabled(!empty);
    acRemove->setEnabled(!empty);
    if (empty) {
        emptyPanel_->adjustSize();
        emptyPanel_->move(
            static_cast<int>(std::lround((width() - emptyPanel_->width()) / 2.0)),
            static_cast<int>(std::lround((height() - emptyPanel_->height() + 20) / 2.0)));
        emptyPanel_->raise();
    }
}

bool TframMyComment::eventFilter(QObject* watched, QEvent* event) {
    if (watched == grid_->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (grid_->indexAt(mouse->position().toPoint()).isValid())
            ConfigureComment();
        else
            (void)AddComment();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void TframMyComment::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    Refresh();
}
