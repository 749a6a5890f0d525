#pragma once

// The two views of the HTML editor: makes them on demand, knows which one is
// current, carries the content across when the user switches, and hands
// every setting and handler to each view that exists. UI thread only.

#include "Interfaces.h"
#include "JebSourceEditor.h"
#include "KibSpellCheckIntf.h"
#include "VeyEditorAdapterIntf.h"

#include <bitset>
#include <cstdint>

class TFenwyr;
class TJebHTMLAnalysis;

class TVeyEditorAdapter {
public:
    static constexpr uint8_t ModeDesign = 1;
    static constexpr uint8_t ModeSource = 4;

    explicit TVeyEditorAdapter(TJebHTMLAnalysis* converter);
    ~TVeyEditorAdapter();
    TVeyEditorAdapter(const TVeyEditorAdapter&) = delete;
    TVeyEditorAdapter& operator=(const TVeyEditorAdapter&) = delete;

    [[nodiscard]] IPtr<IVeyEditorAdapter> CurrentView() const;
    void SwitchView(uint8_t mode);
    [[nodiscard]] bool IsViewMade(uint8_t mode) const;
    [[nodiscard]] bool ViewsMade() const { return viewsMade_; }
    [[nodiscard]] uint8_t CurrentMode() const { return mode_; }
    // Whether the intro flag was shown when the content left the WYSIWYG view.
    [[nodiscard]] bool IntroShown() const { return introShown_; }
    QWidget* MakeDesignView(QWidget* container, IPtr<IKibHTMLSpellCheck> spellCheck);
    TJovEditViewHandlesRec MakeSourceView(const TJovEditViewContainerRec& container);
    [[nodiscard]] static TKibSupportedEditModeInfoArray GetSupportedEditModes();
    void ResizeViews();
    void SetViewBounds(int32_t height, int32_t width);
    [[nodiscard]] IPtr<IVeyEditorAdapter> GetDesignView() const;
    [[nodiscard]] TFenwyr* DesignView() const { return design_.get(); }
    [[nodiscard]] TJebSourceEditor* SourceView() const { return source_.get(); }
    void AttachFindReplace(uint8_t mode, TJebEditorFindReplace* findReplace);
    void SetTempInfo(const TJebTempInfoRec& info);
    void MarkDesignSaved();
    // On: the first byte cleared, the second set; the third is always 1.
    void SetEditMode(bool on);
    [[nodiscard]] int32_t CreationValue() const;

    // Each goes to the WYSIWYG view, then to the source view, when made.
    void SetDefaultFont(const TJovDefaultFontRec& font);
    void SetEditorOptions(const TJovEditorOptionsRec& options);
    void SetOnCaretMove(const TVeyOnCaretMoveEvent& handler);
    void SetOnFontChange(const TVeyOnFontChangeEvent& handler);
    void SetOnParagraphChange(const TVeyOnParagraphChangeEvent& handler);
    void SetOnEmoticonKey(const TVeyOnEmoticonKeyEvent& handler);
    void SetOnFindEmoticon(const TVeyOnFindEmoticonEvent& handler);
    void SetOnFindPictureBySource(const TVeyOnFindPictureBySourceEvent& handler);
    void SetOnEmoticonInserted(const TVeyOnEmoticonInsertedEvent& handler);
    void SetOnChange(const TVeyOnNotifyEvent& handler);
    void SetOnStateChange(const TVeyOnStateChangeEvent& handler);
    void SetOnContextMenu(const TVeyOnContextMenuEvent& handler);
    void SetOnConvertPicture(const TVeyOnConvertPictureEvent& handler);
    void SetOnKeyDown(const TVeyOnKeyDownEvent& handler);
    void SetOnEnter(const TVeyOnNotifyEvent& handler);
    void SetOnExit(const TVeyOnNotifyEvent& handler);
    void SetOnPastePictureFile(const TVeyOnPastePictureFileEvent& handler);
    void SetOnFindPictureById(const TVeyOnFindPictureByIdEvent& handler);
    void SetOnDropFiles(const TVeyOnDropFilesEvent& handler);
    void SetOnLinkHover(const TVeyOnLinkHoverEvent& handler);
    void SetOnLeaveLink(const TVeyOnLeaveLinkEvent& handler);
    void SetOnGetPictureSize(const TVeyOnGetPictureSizeEvent& handler);
    void SetOnSelectionFont(const TVeyOnSelectionFontEvent& handler);
    void SetOnSourceViewNotify(const TJebOnSourceViewNotifyEvent& handler);
    void SetEmoticonAutoReplace(bool on);
    void SetLinksNeedCtrl(bool on);

private:
    template <class F>
    void EachView(const F& f) const;
    void LeaveDesign(TJebCurrentEditorInfoRec& info);
    void LeaveSource(TJebCurrentEditorInfoRec& info);

    bool viewsMade_ = false;
    IPtr<TFenwyr> design_;
    IPtr<TJebSourceEditor> source_;
    TJebHTMLAnalysis* converter_;
    std::array<uint8_t, 3> creation_{1, 0, 1};
    uint8_t mode_ = ModeDesign;
    std::bitset<8> made_;
    TJebTempInfoRec temp_;
    bool introShown_ = false;
};
