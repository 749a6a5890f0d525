#pragma once

// The content converter: turns an article's HTML between the WYSIWYG view's
// form, the source view's form, the saved form, and the publish, export and
// file forms. Pictures and emoticons are resolved through the editor's photo
// queue and the host's lookup events. One converter per editor; any one
// thread at a time.

#include "JebHTMLProcessor.h"
#include "JebPhotoQueue.h"
#include "JovEditorIntf.h"
#include "VeyEditorAdapterIntf.h"

#include <QString>
#include <functional>
#include <memory>
#include <optional>

class QIODevice;
struct TJebAddressMarker;

class TJebHTMLAnalysis {
public:
    TJebHTMLAnalysis();
    ~TJebHTMLAnalysis();

    void SetDefaultFont(const TJovDefaultFontRec& font) { font_ = font; }
    void SetTempInfo(const TJebTempInfoRec& info) { temp_ = info; }
    // Not owned; null: a queue of the converter's own.
    void SetPhotoQueue(TJebPhotoQueue* queue) { queue_ = queue ? queue : &ownQueue_; }
    [[nodiscard]] TJebPhotoQueue& PhotoQueue() const { return *queue_; }
    void SetNoView(bool value) { noView_ = value; }

    void SetOnGetEmoticonByTag(TJovOnGetEmoticonByTagEvent e) { onEmoticonByTag_ = std::move(e); }
    void SetOnGetEmoticonURL(TJovOnGetEmoticonURLEvent e) { onEmoticonURL_ = std::move(e); }
    void SetOnGetPictureBySource(TJovOnGetPictureBySourceEvent e) { onBySource_ = std::move(e); }
    void SetOnGetPictureById(TJovOnGetPictureByIdEvent e) { onById_ = std::move(e); }
    void SetOnGetPictureByFile(TJovOnGetPictureByFileEvent e) { onByFile_ = std::move(e); }
    void SetOnGetPictureByStoreId(TJovOnGetPictureByStoreIdEvent e) { onByStoreId_ = std::move(e); }
    void SetOnGetNextPictureNumber(TJovOnGetNextPictureNumberEvent e) {
        onNextNumber_ = std::move(e);
    }
    void SetOnProcessHTML(TJovOnProcessHTMLEvent e) { onProcessHTML_ = std::move(e); }

    [[nodiscard]] QString ContentToDesignHTML(const QString& html);
    [[nodiscard]] QString ContentToSourceHTML(const QString& html);
    [[nodiscard]] QString DesignToSourceHTML(const QString& html);
    [[nodiscard]] QString SourceToDesignHTML(const QString& html);
    [[nodiscard]] QString DesignToContentHTML(const QString& html,
                                              TJovArticlePictureArray& pictures);
    [[nodiscard]] QString SourceToContentHTML(const QString& html,
                                              TJovArticlePictureArray& pictures);
    [[nodiscard]] QString LoadDesignContent(QIODevice& content,
                                            const TJovArticlePictureArray& pictures);
    [[nodiscard]] QString LoadSourceContent(QIODevice& content,
                                            const TJovArticlePictureArray& pictures);
    [[nodiscard]] QString ContentToPublishHTML(const QString& html);
    [[nodiscard]] QString ContentToExportHTML(const QString& html,
                                              TJovArticlePictureArray& pictures);
    [[nodiscard]] QString DesignToFileHTML(const QString& html);
    [[nodiscard]] QString SourceToFileHTML(const QString& html);
    // Found flag; the parts before and after the intro flag, which belongs to
    // neither. Without a flag both parts are empty.
    bool SplitAtIntroFlag(const QString& html, QString& before, QString& after);
    bool AddPictureByFile(const QString& file, TJovArticlePictureRec& picture);

    [[nodiscard]] QString GetDocumentText(const QString& html);
    [[nodiscard]] QString GetPlainText(const QString& html);
    void GetTextAndPlainText(const QString& html, QString& outHTML, QString& plainText);
    void PlainTextToHTML(const QString& text, QString& html, QString& plainText);
    void LoadHTMLFile(const QString& fileName, const QString& source, QString& html,
                      QString& plainText);

    [[nodiscard]] static QString EncodeEntities(const QString& text);
    // With the document: the body's inner HTML after loading; without: the
    // text between "<body...>" and "</body>".
    [[nodiscard]] QString ExtractBody(const QString& html, bool useDocument);
    // Mode 0: WYSIWYG to source view; 1: saving and exporting.
    [[nodiscard]] QString FinishHTML(int mode, const QString& html) const;

    // Whether the last conversion met an intro flag.
    [[nodiscard]] bool IntroFlagSeen() const { return introSeen_; }

private:
    enum TForm { FormDesign = 0, FormSource = 1, FormSaved = 2 };
    struct TResolved;

    bool LoadText(const QString& html, bool removeGuard);
    void RemoveGuard();
    // The elements the passes work on, found in one walk.
    struct TElements {
        QList<TJebHTMLNode*> Fonts;
        QList<TJebHTMLNode*> Objects;
        QList<TJebHTMLNode*> Anchors;
        QList<TJebHTMLNode*> Images;
    };
    [[nodiscard]] TElements CollectElements() const;
    void FontCleanup();
    void FontCleanup(QList<TJebHTMLNode*>& fonts);
    static void RemoveZeroSizes(const QList<TJebHTMLNode*>& fonts);
    void NormalizeObjectsAndLinks(TElements& elements);
    void IntroFlagPass(TForm from, TForm to, QList<TJebHTMLNode*>& images);
    // False when the image's place holds no image after it.
    static bool ReplaceImage(QList<TJebHTMLNode*>& images, qsizetype at, const QString& html);
    bool IsIntroImage(const TJebHTMLNode& img) const;
    // True for the intro image, which the intro pass handles; without a view
    // it is removed.
    bool SkipIntroImage(TJebHTMLNode& img);
    [[nodiscard]] QString ResultOuter() const;
    [[nodiscard]] QString ResultInnerFinished() const;
    static QString DeleteHosts(QString text, bool pictureHost);
    // Every conversion out of the WYSIWYG form: fonts and objects cleaned,
    // the intro marker turned to introTo's form (none: left alone), each
    // picture's inline size dropped and its file looked up. usePicture gets
    // the pictures that resolved; the others go unless a host keeps them.
    // Empty when the HTML does not load.
    using TUsePicture = std::function<void(TJebHTMLNode& img, const QString& src, TResolved& r)>;
    QString FromDesign(const QString& html, std::optional<TForm> introTo,
                       const TUsePicture& usePicture);

    TResolved FromRecord(const TJovArticlePictureRec& rec, bool found, bool called) const;
    TResolved ResolveEmoticon(int id, const QString& text);
    // The host's answer for the file, then for it without its query; the
    // handler must be set.
    TResolved AskHostByFile(const QString& address);
    TResolved ResolveByFile(const QString& address, bool sourceToDesign);
    TResolved ResolveBySource(const QString& address);
    TResolved ResolveById(int key);
    TResolved ResolveByStoreId(int storeId);
    // A placeholder by its store id, else the queued picture of that source,
    // else by file.
    TResolved ResolveSourceImage(const TJebAddressMarker& marker, const QString& src,
                                 bool sourceToDesign);
    void DrawKey(TResolved& r);
    // The emoticon's own file and name, or no image when it is unknown.
    void ShowEmoticon(TJebHTMLNode& img, const TJebAddressMarker& marker);
    // An unresolved image goes, unless the host keeps it at its own address.
    static void DropUnresolved(TJebHTMLNode& img, const TJebAddressMarker& marker,
                               const TResolved& r);
    void AnchorFollowUp(TJebHTMLNode& img, const QString& oldAddress, const QString& address,
                        const TJebPhotoInfo& info) const;
    void AppendRecord(TJebHTMLNode& img, const TJebPhotoInfo& info,
                      TJovArticlePictureArray& pictures) const;
    QString SavedAddress(const TJebPhotoInfo& info) const;

    std::unique_ptr<TJebHTMLProcessor> processor_;
    TJebPhotoQueue ownQueue_;
    TJebPhotoQueue* queue_ = &ownQueue_;
    TJovDefaultFontRec font_;
    TJebTempInfoRec temp_;
    bool introSeen_ = false;
    bool noView_ = false;

    TJovOnGetEmoticonByTagEvent onEmoticonByTag_;
    TJovOnGetEmoticonURLEvent onEmoticonURL_;
    TJovOnGetPictureBySourceEvent onBySource_;
    TJovOnGetPictureByIdEvent onById_;
    TJovOnGetPictureByFileEvent onByFile_;
    TJovOnGetPictureByStoreIdEvent onByStoreId_;
    TJovOnGetNextPictureNumberEvent onNextNumber_;
    TJovOnProcessHTMLEvent onProcessHTML_;
};

// A marker in an address: "[P:n]" a picture, "[E:n]" an emoticon, either
// letter case. A number that is not whole counts as no marker.
struct TJebAddressMarker {
    enum TKind { None, Picture, Emoticon } Kind = None;
    QString Text;
    int Number = 0;
};
[[nodiscard]] TJebAddressMarker ParseAddressMarker(const QString& address);
// The "(H:h, W:w)" part; 0 and 0 unless "H:" comes before ",". A number
// that is not whole reads as 0.
void ParseMarkerSize(const QString& address, int& height, int& width);
