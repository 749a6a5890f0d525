/*
 * Lays a text label over an empty service list and finds such lists by itself. A filter on the
 * application waits for the show event of a tree widget named lstProviders and passes it to
 * ShowKibEmptyProviderHint, which attaches one TEmptyHint to it. That object then follows the
 * list's rows and viewport size. QObject parents own both kinds of object: the hint goes with its
 * list, the watcher with the application.
 */
#include "KibProviderListHint.h"

#include "VeyPhotoManagerIntf.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QPointer>
#include <QStandardPaths>
#include <QTreeWidget>

namespace {

// A label over the list's empty area, shown while the list has no rows.
class TEmptyHint final : public QObject {
public:
    explicit TEmptyHint(QTreeWidget* list)
        : QObject(list), list_(list), label_(new QLabel(list->viewport())) {
        label_->setObjectName(QStringLiteral("lblNoProviders"));
        label_->setText(KibEmptyProviderListText());
        label_->setWordWrap(true);
        label_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        label_->setMargin(8);
        label_->setTextInteractionFlags(Qt::TextSelectableByMouse);
        // The label is a plain child of the viewport with no layout, so this filter is what keeps
        // its size right.
        list->viewport()->installEventFilter(this);
        QAbstractItemModel* model = list->model();
        for (const auto signal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
            connect(model, signal, label_, [this] { Update(); });
        // The list's teardown resets its model after the label is gone.
        connect(model, &QAbstractItemModel::modelReset, label_, [this] { Update(); });
        // The list may be empty already, with no row signal to come.
        Update();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Resize && list_ && watched == list_->viewport())
            Update();
        return false;
    }

private:
    void Update() {
        // The list or the label may be destroyed before this object; its QPointer then reads null.
        if (!list_ || !label_)
            return;
        label_->setGeometry(list_->viewport()->rect());
        label_->setVisible(list_->topLevelItemCount() == 0);
    }

    QPointer<QTreeWidget> list_;
    QPointer<QLabel> label_;
};

class TWizardWatcher final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // The application's filter is handed events of all kinds of objects, so the cheap type
        // test stands before the name comparison and the cast.
        if (event->type() == QEvent::Show &&
            watched->objectName() == QLatin1String("lstProviders"))
            if (auto* list = qobject_cast<QTreeWidget*>(watched);
                list && !list->property("EmptyHint").toBool())
                ShowKibEmptyProviderHint(list);
        return false;
    }
};

}  // namespace

QString KibEmptyProviderListText() {
    const QString file = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
                         u'/' + QLatin1String(kVeyPMServicesFile);
    return QStringLiteral(
               "No web album service is defined yet. Services are read from \"%1\": one "
               "section per service, named as the list shows it, with the keys Id (a number "
               "of its own), Name, Homepage, SignUp (its sign-up page), BaseURL (the address "
               "of its interface) and AuthMethod (1 sign-in page, 2 user name and password, "
               "3 token). Close this wizard, write the file and open it again.")
        .arg(file);
}

void ShowKibEmptyProviderHint(QTreeWidget* list) {
    if (!list || list->property("EmptyHint").toBool())
        return;
    // The mark stays on the list, so later shows of it add no second label.
    list->setProperty("EmptyHint", true);
    new TEmptyHint(list);
}

void InstallKibEmptyProviderHints() {
    static QPointer<TWizardWatcher> watcher;
    // The QPointer turns null when the application deletes the watcher, so a later application
    // object can get a new one. Without an application there is nothing to filter.
    if (watcher || !qApp)
        return;
    watcher = new TWizardWatcher(qApp);
    qApp->installEventFilter(watcher);
}
