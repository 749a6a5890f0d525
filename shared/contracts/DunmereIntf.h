#pragma once

// The HTML-processing library Dunmere as the editors use it.

#include "Interfaces.h"
#include "JovArticlePictureRecords.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>

// A picture of a post to be published: its local file and where it went.
struct TVeyUploadPictureRec {
    QString LocalFile;
    QString URL;           // the uploaded picture
    QString FullSizeURL;   // its full-size copy, when it has one
    uint8_t LinkKind = 0;  // 1: the picture links to its full size
};

// The body files of a post before it is sent (UTF-8).
struct TVeyUploadParseInputRec {
    QString FullContentFile;
    QString IntroFile;  // empty without an intro split
    QString MoreTextFile;
    uint8_t EditorKind = 0;
    int32_t EngineKind = 0;
    QStringList Tags;
    QString FootnoteOption;
    QString Signature;  // HTML appended to the post's end; empty for none
    QList<TVeyUploadPictureRec> Pictures;
    uint8_t ProductLink = 0;
    QString FooterText;
    QString FooterResult;
};

// The rewritten files (new files beside the old ones).
struct TVeyUploadParseResultRec {
    QString FullContentFile;
    QString IntroFile;
    QString MoreTextFile;
};

// A downloaded post's HTML. Options: 2 asks for the post's pictures.
struct TVeyHTMLParseSourceRec {
    QString PictureFolder;
    QString MoreText;
    QString Content;
    QString Text;
    uint8_t Options = 0;
};

struct TVeyDownloadHTMLParseResultRec {
    QString Content;
    QString MoreText;
    QString Text1;
    QString Text2;
    QList<TJovPictureInfoRec> Pictures;  // Source: the address in the HTML
};

struct TVeyImageReplaceRec {
    QString URL;  // as the HTML has it
    QString LocalFile;
    int32_t PictureId = 0;
};
using TVeyImageReplaceListArray = QList<TVeyImageReplaceRec>;

struct TVeyHTMLParseFileRec {
    QString Content;
    QString MoreText;
};

// Any thread: the blog manager's workers and the editors call it; it keeps no state between calls
// and fires no events. ParseUploadPost raises Exception for a post file it cannot read or write, or
// a post the parser refuses; the other operations give an empty result.
//
// The HTML task: reads facts about an HTML file and prepares the HTML of
// published and imported posts.
struct IDunmere : IInterface {
    static constexpr TGUID IID = TGUID::Literal("{1183C617-16F3-4249-A4F1-5A23578D686B}");

    // The page's title; empty when the file cannot be read or has none.
    virtual void GetHTMLTitle(const QString& FileName, QString& Title) = 0;
    // Rewrites the body files: each picture's local file becomes its
    // address; the signature goes at the end. Raises when a file cannot be
    // read or written.
    virtual void ParseUploadPost(uint8_t Mode, const TVeyUploadParseInputRec& Input,
                                 TVeyUploadParseResultRec& Result) = 0;
    // The pictures of a downloaded post.
    virtual void ParseDownloadedPost(const TVeyHTMLParseSourceRec& Source,
                                     TVeyDownloadHTMLParseResultRec& Result) = 0;
    // Each listed address in the two texts points to its local file.
    virtual void ReplaceImages(const TVeyImageReplaceListArray& List,
                               TVeyHTMLParseFileRec& File) = 0;
    // A comment's or excerpt's HTML as plain text.
    virtual void ConvertText(const QString& Text, QString& Result) = 0;
};

// The clean-up of HTML. Text names what the clean-up must leave alone.
struct IJebTidyProcess : IInterface {
    static constexpr TGUID IID = TGUID::Literal("{375F56A6-E635-4BFD-ACA9-731CAD08C606}");

    virtual void CleanHTML(const QString& HTML, uint8_t Mode, QString& Result, QString& Text) = 0;
};

struct TVeyHTMLExtendedPropertiesRec {
    QList<TJovArticlePictureRec> Pictures;
};

// Post-processing of an HTML file the editor has written; it may rewrite
// the file in place.
struct IVeyHTMLExtendedProperties : IInterface {
    static constexpr TGUID IID = TGUID::Literal("{A7644877-A4CD-4F5D-A6BF-614647E8F5DE}");

    // A slot the editors never call; kept so that ProcessFile stays fourth.
    virtual void Reserved() = 0;
    virtual void ProcessFile(const QString& FileName,
                             const TVeyHTMLExtendedPropertiesRec& Properties) = 0;
};
