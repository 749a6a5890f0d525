/*
 * Declares the dialog that edits an element's attributes and events, with its data module, the two
 * models over that module's data sets and read access to its widgets.
 */
#pragma once

#include "GistrelIntf.h"
#include "JovArticlePictureRecords.h"
#include "JovForms.h"

#include <memory>

class QLabel;
class QPushButton;
class QTabWidget;
class QTableView;
class TDataSetModel;
class TdmHTMLProperty;

// Edits the further attributes and JavaScript events of one element; on OK
// the caller's pairs become those that have a value.
class TfrmKibDlgHTMLPropertyEditor : public TfrmJovDialog {
public:
    explicit TfrmKibDlgHTMLPropertyEditor(QWidget* parent = nullptr, IPtr<IGistrel> resources = {});
    // Defined in the source file, where the types held by the unique pointers are complete; here
    // they are only declared.
    ~TfrmKibDlgHTMLPropertyEditor() override;

    // Cancel leaves Properties as they were.
    int Execute(uint8_t TagKind, TJovHTMLPropertiesArray& Properties);

    [[nodiscard]] TdmHTMLProperty& Module() const { return *module_; }
    [[nodiscard]] QLabel* lblTag() const { return lblTag_; }
    [[nodiscard]] QLabel* lblHeading() const { return lblHeading_; }
    [[nodiscard]] QTabWidget* cxpcProperties() const { return pages_; }
    [[nodiscard]] QTableView* cxgAttributes() const { return attributes_; }
    [[nodiscard]] QTableView* cxgEvents() const { return events_; }
    [[nodiscard]] QPushButton* btnOk() const { return ok_; }
    [[nodiscard]] QPushButton* btnCancel() const { return cancel_; }

private:
    void Bind();

    // Members are destroyed in reverse order, so the module stands before the models: they refer
    // to its data sets and have to go first.
    std::unique_ptr<TdmHTMLProperty> module_;
    std::unique_ptr<TDataSetModel> attributeModel_;
    std::unique_ptr<TDataSetModel> eventModel_;
    QLabel* lblTag_ = nullptr;
    QLabel* lblHeading_ = nullptr;
    QTabWidget* pages_ = nullptr;
    QTableView* attributes_ = nullptr;
    QTableView* events_ = nullptr;
    QPushButton* ok_ = nullptr;
    QPushButton* cancel_ = nullptr;
};
