/*
 * Puts one stored handler per event, with its accessors, on top of a chosen base class. A setter
 * assigns the caller's handler to a protected field, a getter assigns that field to the caller's
 * variable, and a view derived from the template can use the field when it raises the event. The
 * accessors do nothing beyond that assignment: a new handler replaces the previous one, and the
 * view is not told of the change.
 */
#pragma once

// The editor views' event handlers: both views keep them the same way, so
// the store and its accessors live here once. Base is the view's interfaced
// object; the view raises the handlers itself.

#include "VeyEditorAdapterIntf.h"

// Base must declare a matching virtual function for each accessor, or the override marks stop the
// build once the template is instantiated. Constructors of Base are not passed on, so creating a
// view needs one in Base that can be called without arguments. A view that has to react to a new
// handler must override the setter itself and still store the value.
template <class Base>
class TVeyEditorAdapterEventsOf : public Base {
public:
    // Overwrites what the caller's variable held; before the first set call it hands out the field
    // as default-constructed. Code that wants to keep the present handler and add its own has to
    // read it here before calling the setter.
    void GetOnCaretMove(TVeyOnCaretMoveEvent& handler) override { handler = onCaretMove_; }
    void SetOnCaretMove(const TVeyOnCaretMoveEvent& handler) override { onCaretMove_ = handler; }
    void GetOnFontChange(TVeyOnFontChangeEvent& handler) override { handler = onFontChange_; }
    void SetOnFontChange(const TVeyOnFontChangeEvent& handler) override { onFontChange_ = handler; }
    void GetOnParagraphChange(TVeyOnParagraphChangeEvent& handler) override {
        handler = onParagraphChange_;
    }
    void SetOnParagraphChange(const TVeyOnParagraphChangeEvent& handler) override {
        onParagraphChange_ = handler;
    }
    void GetOnEmoticonKey(TVeyOnEmoticonKeyEvent& handler) override { handler = onEmoticonKey_; }
    void SetOnEmoticonKey(const TVeyOnEmoticonKeyEvent& handler) override {
        onEmoticonKey_ = handler;
    }
    void GetOnFindEmoticon(TVeyOnFindEmoticonEvent& handler) override { handler = onFindEmoticon_; }
    void SetOnFindEmoticon(const TVeyOnFindEmoticonEvent& handler) override {
        onFindEmoticon_ = handler;
    }
    // Change, enter and exit share one handler type, so a mix-up among these three fields would
    // compile without complaint.
    void GetOnChange(TVeyOnNotifyEvent& handler) override { handler = onChange_; }
    void SetOnChange(const TVeyOnNotifyEvent& handler) override { onChange_ = handler; }
    void GetOnEnter(TVeyOnNotifyEvent& handler) override { handler = onEnter_; }
    void SetOnEnter(const TVeyOnNotifyEvent& handler) override { onEnter_ = handler; }
    void GetOnExit(TVeyOnNotifyEvent& handler) override { handler = onExit_; }
    void SetOnExit(const TVeyOnNotifyEvent& handler) override { onExit_ = handler; }
    void GetOnContextMenu(TVeyOnContextMenuEvent& handler) override { handler = onContextMenu_; }
    void SetOnContextMenu(const TVeyOnContextMenuEvent& handler) override {
        onContextMenu_ = handler;
    }
    void GetOnStateChange(TVeyOnStateChangeEvent& handler) override { handler = onStateChange_; }
    void SetOnStateChange(const TVeyOnStateChangeEvent& handler) override {
        onStateChange_ = handler;
    }
    void GetOnLinkHover(TVeyOnLinkHoverEvent& handler) override { handler = onLinkHover_; }
    void SetOnLinkHover(const TVeyOnLinkHoverEvent& handler) override { onLinkHover_ = handler; }
    void GetOnLeaveLink(TVeyOnLeaveLinkEvent& handler) override { handler = onLeaveLink_; }
    void SetOnLeaveLink(const TVeyOnLeaveLinkEvent& handler) override { onLeaveLink_ = handler; }
    void GetOnSelectionFont(TVeyOnSelectionFontEvent& handler) override {
        handler = onSelectionFont_;
    }
    void SetOnSelectionFont(const TVeyOnSelectionFontEvent& handler) override {
        onSelectionFont_ = handler;
    }
    void GetOnDropFiles(TVeyOnDropFilesEvent& handler) override { handler = onDropFiles_; }
    void SetOnDropFiles(const TVeyOnDropFilesEvent& handler) override { onDropFiles_ = handler; }
    void GetOnPastePictureFile(TVeyOnPastePictureFileEvent& handler) override {
        handler = onPastePictureFile_;
    }
    void SetOnPastePictureFile(const TVeyOnPastePictureFileEvent& handler) override {
        onPastePictureFile_ = handler;
    }
    // The key-down handler has a setter but no getter here, as have those for finding a picture by
    // source or by id and for an inserted emoticon. Code that replaces one of them cannot fetch
    // the old one through this class first.
    void SetOnKeyDown(const TVeyOnKeyDownEvent& handler) override { onKeyDown_ = handler; }
    void GetOnConvertPicture(TVeyOnConvertPictureEvent& handler) override {
        handler = onConvertPicture_;
    }
    void SetOnConvertPicture(const TVeyOnConvertPictureEvent& handler) override {
        onConvertPicture_ = handler;
    }
    void SetOnFindPictureBySource(const TVeyOnFindPictureBySourceEvent& handler) override {
        onFindPictureBySource_ = handler;
    }
    void SetOnEmoticonInserted(const TVeyOnEmoticonInsertedEvent& handler) override {
        onEmoticonInserted_ = handler;
    }
    void SetOnFindPictureById(const TVeyOnFindPictureByIdEvent& handler) override {
        onFindPictureById_ = handler;
    }
    void SetOnGetPictureSize(const TVeyOnGetPictureSizeEvent& handler) override {
        onGetPictureSize_ = handler;
    }
    void GetOnGetPictureSize(TVeyOnGetPictureSizeEvent& handler) override {
        handler = onGetPictureSize_;
    }

protected:
    // Protected, so that the derived view can reach the handlers directly instead of copying them
    // through the getters.
    TVeyOnCaretMoveEvent onCaretMove_;
    TVeyOnFontChangeEvent onFontChange_;
    TVeyOnParagraphChangeEvent onParagraphChange_;
    TVeyOnEmoticonKeyEvent onEmoticonKey_;
    TVeyOnFindEmoticonEvent onFindEmoticon_;
    TVeyOnNotifyEvent onChange_;
    TVeyOnNotifyEvent onEnter_;
    TVeyOnNotifyEvent onExit_;
    TVeyOnContextMenuEvent onContextMenu_;
    TVeyOnStateChangeEvent onStateChange_;
    TVeyOnLinkHoverEvent onLinkHover_;
    TVeyOnLeaveLinkEvent onLeaveLink_;
    TVeyOnSelectionFontEvent onSelectionFont_;
    TVeyOnDropFilesEvent onDropFiles_;
    TVeyOnPastePictureFileEvent onPastePictureFile_;
    TVeyOnKeyDownEvent onKeyDown_;
    TVeyOnConvertPictureEvent onConvertPicture_;
    TVeyOnFindPictureBySourceEvent onFindPictureBySource_;
    TVeyOnEmoticonInsertedEvent onEmoticonInserted_;
    TVeyOnFindPictureByIdEvent onFindPictureById_;
    TVeyOnGetPictureSizeEvent onGetPictureSize_;
};
