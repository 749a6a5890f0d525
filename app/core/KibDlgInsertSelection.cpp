#include "KibDlgInsertSelection.h"

#include <QAbstractItemModel>
#include <QAction>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QSplitter>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTreeView>
#include <QVBoxLayout>

int PhotoTreeImageIndex(const QVariant& id, const QVariant& parentId) {
    if (!parentId.isNull())
        return 4;
    return id.toInt() == -1 ? 26 : 3;
}

namespace {

template <class View>
View* AddPage(QTabWidget* pages, const char* pageName, const char* viewName) {
    auto* page = new QWidget;
    page->setObjectName(QString::fromLatin1(pageName));
    auto* view = new View(page);
    view->setObjectName(QString::fromLatin1(viewName));
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(view);
    pages->addTab(page, QString());
    return view;
}

}  // namespace

TfrmKibDlgInsertSelection::TfrmKibDlgInsertSelection(TKibInsertSelectionPhotoSource photos,
                                                     QWidget* parent)
    : TfrmJovDialog(parent), source_(std::move(photos)) {
    setObjectName(QStringLiteral("frmKibDlgInsertSelection"));
    setWindowTitle(QStringLiteral("Select Image"));
    auto* header = new QWidget(this);
    header->setObjectName(QStringLiteral("Panel1"));
    title_ = new QLabel(header);
    title_->setObjectName(QStringLiteral("lblPageMainTitle"));
    SetHeadingFont(title_);
    description_ = new QLabel(header);
    description_->setObjectName(QStringLiteral("lblDescription"));
    auto* image = new QLabel(header);
    image->setObjectName(QStringLiteral("imgNewPost"));
    image->setPixmap(style()->standardIcon(QStyle::SP_DirIcon).pixmap(32, 32));
    auto* texts = new QVBoxLayout;
    texts->addWidget(title_);
    texts->addWidget(description_);
    auto* headerLayout = new QHBoxLayout(header);
    headerLayout->addLayout(texts, 1);
    headerLayout->addWidget(image);

    auto* splitter = new QSplitter(this);
    trees_ = new QTabWidget(splitter);
    trees_->setObjectName(QStringLiteral("cxpcTree"));
    items_ = new QTabWidget(splitter);
    items_->setObjectName(QStringLiteral("cxpcItems"));
    AddPage<QTreeView>(trees_, "cxtsMyArticle", "cxdbtlArticleCollection");
    AddPage<QTableView>(items_, "cxtsMyArticleItem", "cxgArticleList");
    AddPage<QTreeView>(trees_, "cxtsMyTask", "cxdbtlTaskCategory");
    AddPage<QTableView>(items_, "cxtsMyTaskItem", "cxgTask");
    photoTree_ = AddPage<QTreeView>(trees_, "cxtsMyPhoto", "cxdbtlPhotoTree");
    photoList_ = AddPage<QListView>(items_, "cxtsMyPhotoItem", "cxgPhotoList");
    AddPage<QTreeView>(trees_, "cxtsMediaLibrary", "cxdbtlMediaGroup");
    AddPage<QTableView>(items_, "cxtsMediaLibraryItem", "cxgMediaLibrary");
    splitter->setStretchFactor(1, 2);
    photoTree_->header()->hide();
    photoList_->setViewMode(QListView::IconMode);
    photoList_->setIconSize(QSize(100, 100));
    photoList_->setResizeMode(QListView::Adjust);
    photoList_->setSelectionMode(QAbstractItemView::SingleSelection);

    referenceList_ = new QCheckBox(QStringLiteral("Add a link to reference list."), this);
    referenceList_->setObjectName(QStringLiteral("cxchkInsertToReferenceList"));
    ok_ = new QPushButton(QStringLiteral("&OK"), this);
    ok_->setObjectName(QStringLiteral("btnOk"));
    cancel_ = new QPushButton(QStringLiteral("&Cancel"), this);
    cancel_->setObjectName(QStringLiteral("btnCancel"));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(referenceList_);
    buttons->addStretch(1);
    buttons->addWidget(ok_);
    buttons->addWidget(cancel_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(header);
    layout->addWidget(splitter, 1);
    layout->addLayout(buttons);
    resize(640, 460);

    if (source_.PhotoGroups)
        photoTree_->setModel(source_.PhotoGroups);
    if (source_.Photos)
        photoList_->setModel(source_.Photos);
    if (photoTree_->selectionModel())
        connect(photoTree_->selectionModel(), &QItemSelectionModel::currentChanged, this,
                [this] { AlbumChanged(); });
    if (photoList_->selectionModel())
        connect(photoList_->selectionModel(), &QItemSelectionModel::selectionChanged, this,
                [this] { acOkUpdate(); });
    connect(photoList_, &QListView::doubleClicked, this, [this](const QModelIndex& index) {
        if (index.isValid())
            acOkExecute();
    });
    connect(ok_, &QPushButton::clicked, this, [this] { acOkExecute(); });
    connect(cancel_, &QPushButton::clicked, this, [this] { SetModalResult(mrCancel); });
    connect(acCancel(), &QAction::triggered, this, [this] { SetModalResult(mrCancel); });
    acOkUpdate();
}

void TfrmKibDlgInsertSelection::AlbumChanged() {
    const QModelIndex current = photoTree_->currentIndex();
    if (source_.ShowVisiblePhotos && current.isValid())
        source_.ShowVisiblePhotos(current.data(KibPhotoGroupIdRole));
    acOkUpdate();
}

void TfrmKibDlgInsertSelection::acOkUpdate() {
    const bool any = source_.Photos && source_.Photos->rowCount() > 0;
    const bool selected =
        photoList_->selectionModel() && !photoList_->selectionModel()->selectedIndexes().isEmpty();
    acOk()->setEnabled(any && selected);
    ok_->setEnabled(any && selected);
}

void TfrmKibDlgInsertSelection::acOkExecute() {
    acOkUpdate();
    if (ok_->isEnabled())
        SetModalResult(mrOk);
}

int TfrmKibDlgInsertSelection::ExecuteInsertPhoto(int32_t& photoId) {
    setWindowTitle(QStringLiteral("Insert Photo"));
    title_->setText(QStringLiteral("Select From My Photos"));
    description_->setText(QStringLiteral("Please select a photo to be inserted into the editor."));
    referenceList_->hide();
    referenceList_->setFocusPolicy(Qt::NoFocus);
    trees_->setCurrentIndex(2);
    items_->setCurrentIndex(2);
    photoTree_->expandAll();
    trees_->tabBar()->hide();
    items_->tabBar()->hide();
    const int result = ShowModal();
    if (result == mrOk) {
        const QModelIndex current = photoList_->currentIndex();
        photoId = current.data(KibPhotoIdRole).toInt();
    }
    return result;
}
