#pragma once

// The panel a pane's web view lives on inside the host's container: white,
// with an empty layout for the view. Once shown it follows the container's
// size and takes the focus the container gets. UI thread only.

#include <QPointer>
#include <QString>
#include <QWidget>

#include <memory>

class QVBoxLayout;

class TJebWebHostForm {
public:
    TJebWebHostForm() = default;
    ~TJebWebHostForm();
    TJebWebHostForm(const TJebWebHostForm&) = delete;
    TJebWebHostForm& operator=(const TJebWebHostForm&) = delete;

    // activateWindow: the focus also activates the panel's window.
    QVBoxLayout* Create(QWidget* container, const QString& name, bool activateWindow);
    // At the container's size, once the view is in.
    void Show();
    // Leaves the container and deletes the panel.
    void Release();

    [[nodiscard]] QWidget* Form() const { return form_; }
    // True when the focus is on the panel or inside it.
    [[nodiscard]] bool HasFocus() const;

private:
    QPointer<QWidget> container_;
    QPointer<QWidget> form_;
    std::unique_ptr<QObject> filter_;
    bool shown_ = false;
};
