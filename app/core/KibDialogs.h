#pragma once

#include "Interfaces.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <memory>

class TKibLibDlg;
struct IHolvane;

struct TJovFileFilterItemRec {
    QString Description;
    QString Mask;
};
using TJovFileFilterItemArray = QList<TJovFileFilterItemRec>;

struct TJovWinBrowseDialogSettingsRec {
    QString Folder;
    QString DefaultExt;
    TJovFileFilterItemArray Filters;
};

constexpr uint8_t KibFileKindOther = 0;
constexpr uint8_t KibFileKindPicture = 1;
constexpr uint8_t KibFileKindDatabase = 2;

using TKibDialogEvent = std::function<void()>;

struct IKibWinBrowseDialog : IInterface {
    static constexpr TGUID IID = TGUID::Literal("{7D09C1CF-2905-404D-8278-61EDB661DAAC}");
    virtual void GetSettings(uint8_t kind, TJovWinBrowseDialogSettingsRec& settings) = 0;
    virtual void GetPictureSettings(TJovWinBrowseDialogSettingsRec& settings) = 0;
    virtual void SetPictureSettings(const TJovWinBrowseDialogSettingsRec& settings) = 0;
    virtual void GetDatabaseSettings(TJovWinBrowseDialogSettingsRec& settings) = 0;
    virtual void SetDatabaseSettings(const TJovWinBrowseDialogSettingsRec& settings) = 0;
    virtual void GetFileSettings(TJovWinBrowseDialogSettingsRec& settings) = 0;
    virtual void SetFileSettings(const TJovWinBrowseDialogSettingsRec& settings) = 0;
    virtual void GetEventA(TKibDialogEvent& event) = 0;
    virtual void SetEventA(TKibDialogEvent event) = 0;
    virtual void GetEventB(TKibDialogEvent& event) = 0;
    virtual void SetEventB(TKibDialogEvent event) = 0;

protected:
    ~IKibWinBrowseDialog() = default;
};

struct IKibOpenDialog : IKibWinBrowseDialog {
    static constexpr TGUID IID = TGUID::Literal("{409474FF-2D2D-4C98-B50A-81E8F58CA637}");
    using TParent = IKibWinBrowseDialog;
    virtual bool ExecuteOpen(uint8_t kind, const QString& title, QString& fileName,
                             const QString& reserved) = 0;
    virtual bool ExecuteOpenMany(uint8_t kind, const QString& title, QStringList* files,
                                 const QString& reserved) = 0;

protected:
    ~IKibOpenDialog() = default;
};

struct IKibDialogs : IInterface {
    static constexpr TGUID IID = TGUID::Literal("{EEB5E0F9-375D-4EB0-968C-51B497E4FDBC}");
    virtual void GetOpenDialog(IPtr<IKibOpenDialog>& dialog) = 0;
    virtual TKibLibDlg* GetMessageDialog() = 0;

protected:
    ~IKibDialogs() = default;
};

// "Description (Mask)|Mask" per item, joined with "|".
[[nodiscard]] QString KibFilterText(const TJovFileFilterItemArray& filters);

// What an open dialog would show; a set hook answers in its place (tests
// and scripted runs), returning the chosen files or false for cancel.
struct TKibFileDialogRequest {
    QString Title;
    QString Filter;  // the "|" form
    QString Folder;
    QString DefaultExt;
    bool Many = false;
};
using TKibFileDialogHook = std::function<bool(const TKibFileDialogRequest&, QStringList& files)>;
void SetKibFileDialogHook(TKibFileDialogHook hook);

// The three settings records and the two stored events.
template <class I>
class TKibWinBrowseDialogOf : public TInterfacedObjectOf<I> {
public:
    void GetSettings(uint8_t kind, TJovWinBrowseDialogSettingsRec& settings) override {
        settings = *SettingsOf(kind);
    }
    void GetPictureSettings(TJovWinBrowseDialogSettingsRec& s) override { s = pictures_; }
    void SetPictureSettings(const TJovWinBrowseDialogSettingsRec& s) override { pictures_ = s; }
    void GetDatabaseSettings(TJovWinBrowseDialogSettingsRec& s) override { s = database_; }
    void SetDatabaseSettings(const TJovWinBrowseDialogSettingsRec& s) override { database_ = s; }
    void GetFileSettings(TJovWinBrowseDialogSettingsRec& s) override { s = files_; }
    void SetFileSettings(const TJovWinBrowseDialogSettingsRec& s) override { files_ = s; }
    void GetEventA(TKibDialogEvent& e) override { e = eventA_; }
    void SetEventA(TKibDialogEvent e) override { eventA_ = std::move(e); }
    void GetEventB(TKibDialogEvent& e) override { e = eventB_; }
    void SetEventB(TKibDialogEvent e) override { eventB_ = std::move(e); }

protected:
    TJovWinBrowseDialogSettingsRec* SettingsOf(uint8_t kind) {
        if (kind == KibFileKindPicture)
            return &pictures_;
        if (kind == KibFileKindDatabase)
            return &database_;
        return &files_;
    }

private:
    TJovWinBrowseDialogSettingsRec pictures_;
    TJovWinBrowseDialogSettingsRec database_;
    TJovWinBrowseDialogSettingsRec files_;
    TKibDialogEvent eventA_;
    TKibDialogEvent eventB_;
};

class TKibWinBrowseDialog final : public TKibWinBrowseDialogOf<IKibWinBrowseDialog> {};

// The picture open dialog: kind 1 only, with the picture folder, extension
// and filters; the chosen file's folder becomes the picture folder. Every
// other kind answers false without a dialog.
class TKibOpenDialog : public TKibWinBrowseDialogOf<IKibOpenDialog> {
public:
    bool ExecuteOpen(uint8_t kind, const QString& title, QString& fileName,
                     const QString& reserved) override;
    bool ExecuteOpenMany(uint8_t kind, const QString& title, QStringList* files,
                         const QString& reserved) override;

protected:
    // Runs the dialog with the request; on confirmation the first file's
    // folder becomes the kind's folder.
    bool Run(uint8_t kind, TKibFileDialogRequest request, QStringList& files);
    virtual bool RunOtherKind(uint8_t kind, bool many, QStringList& files);
};

// The variant made on Vista workstations: for the kinds other than pictures
// a plain dialog with the kind's folder and extension, no title and no filter.
class TKibVistaOpenDialog final : public TKibOpenDialog {
protected:
    bool RunOtherKind(uint8_t kind, bool many, QStringList& files) override;
};

class TKibDialogs final : public TInterfacedObjectOf<IKibDialogs> {
public:
    // Without a system service the loaded Holvane's is bound; when Holvane is
    // not loaded the kinds start with empty folders.
    explicit TKibDialogs(IPtr<IHolvane> system = {});
    ~TKibDialogs() override;

    void GetOpenDialog(IPtr<IKibOpenDialog>& dialog) override;
    TKibLibDlg* GetMessageDialog() override;

private:
    IPtr<IHolvane> system_;
    IPtr<IKibOpenDialog> openDialog_;
    std::unique_ptr<TKibLibDlg> messageDialog_;
};
