#pragma once

#include <QString>
#include <cstdint>

// The text forms written into stored article content or handed between the
// editors and the publishing side. Both editors and the blog service read and
// write these, so every deliverable takes them from here.
namespace JovContentMarkers {

// Fixed identifiers of 32 upper-case hexadecimal digits.
inline constexpr char PictureHostId[] = "6E0F4B2A9C3D47E1B85A0D7C2F16E934";
inline constexpr char PendingPictureId[] = "A3C95E0B7D2F4681BE4C19D05F7A2E63";

// Picture and emoticon references (printf forms).
inline constexpr char LocalPicturePublishFormat[] = "jebhttp://P:%d";
inline constexpr char SavedPictureFormat[] = "[P:%d](H:%d, W:%d)";
inline constexpr char SavedEmoticonFormat[] = "[E:%d]%s";
inline constexpr char PicturePlaceholderTail[] = "/[P:%d]%s";
inline constexpr char JebHttpScheme[] = "jebhttp://";

// Introduction mark.
inline constexpr char IntroTagItemName[] = "Tesmar_Intro_Tag";
inline constexpr char IntroFlagAddress[] = "[JEBTAG_INTROFLAG]";
inline constexpr char IntroFlagShownId[] = "introflagshow";
inline constexpr char IntroFlagHiddenId[] = "introflaghide";
inline constexpr char IntroFlagAltText[] = "Intro Flag";
inline constexpr char MoreMark[] = "<!--more-->";

// The style element is renamed while the content hook sees the text.
inline constexpr char StyleElementName[] = "jebstyle2005";
inline constexpr char StyleOpenRenamed[] = "<jebstyle2005";
inline constexpr char StyleCloseRenamed[] = "</jebstyle2005>";
inline constexpr char StyleOpen[] = "<STYLE";
inline constexpr char StyleClose[] = "</STYLE>";

// Only inside an HTML export of rich text; never stored.
inline constexpr char IndentReplaceTag[] = "JEB_INDENT_REPLACE_TAG";

// Item tag keys of the current format.
inline constexpr char TagKeyType[] = "jebttype";
inline constexpr char TagKeyVersion[] = "jebtversion";
inline constexpr char TagKeyPictureId[] = "jebtpid";
inline constexpr char TagKeyStoreId[] = "jebtdbpid";
inline constexpr char TagKeyPictureFile[] = "jebtpfile";
inline constexpr char TagKeyName[] = "name";
inline constexpr char TagKeyShortcut[] = "shortcut";
inline constexpr char TagKeyEmoticonLink[] = "emolink";
inline constexpr char TagKeyHref[] = "href";
inline constexpr char TagKeyTitle[] = "title";
inline constexpr char TagKeyTarget[] = "target";
inline constexpr char TagKeyVideoURL[] = "videoURL";
inline constexpr char TagKeyVideoHeight[] = "videoHeight";
inline constexpr char TagKeyVideoWidth[] = "videoWidth";
inline constexpr char TagVersion[] = "1";

// Item kind words, by code; code 0 has no word.
inline constexpr int ItemKindCount = 14;
inline constexpr const char* ItemKindWords[ItemKindCount] = {
    "",           "imgLocalAlbum", "imgOnlineAlbum", "imgLocalLink", "imgWebLink",
    "imgInvalid", "linkURL",       "linkFile",       "linkBookmark", "linkEmail",
    "linkOrigin", "emoEmbed",      "emoLink",        "videoLink"};
inline constexpr int ItemGroupLink = 0;
inline constexpr int ItemGroupImage = 1;
inline constexpr int ItemGroupOther = 2;

// Link addresses.
inline constexpr char MailtoPrefix[] = "mailto://";
inline constexpr char OriginLinkMarker[] = "[JEBLTO]";

// Keys and words of tags written by earlier versions of the format.
inline constexpr char LegacyAltTextMarker[] = "[VeyAltText]";
inline constexpr char LegacyPicturePrefix[] = "[pic";
inline constexpr char LegacyPictureKind[] = "imgEmbed";
inline constexpr char LegacyEmoticonKind[] = "emo";
inline constexpr char LegacyKeyType[] = "type";
inline constexpr char LegacyKeyId[] = "id";
inline constexpr char LegacyKeyPhotoId[] = "photoid";
inline constexpr char LegacyKeySource[] = "src";

// A word -> code, exactly; unknown or empty words are 0.
[[nodiscard]] int ItemKindCode(const QString& word);
// A code -> word, empty outside the table.
[[nodiscard]] QString ItemKindWord(int code);

[[nodiscard]] QString LocalPicturePublishAddress(int pictureKey);
[[nodiscard]] QString SavedPictureAddress(int contentNumber, int height, int width);
[[nodiscard]] QString SavedEmoticonAddress(int emoticonId, const QString& name);
[[nodiscard]] QString PicturePlaceholderAddress(int storeId, const QString& name);
// "Downloading{id}.png" and "Fail{id}.png".
[[nodiscard]] QString DownloadingFileName();
[[nodiscard]] QString FailedFileName();
// 1 for the downloading name, 2 for the failed one, 0 otherwise; only the
// file name part of the path counts.
[[nodiscard]] int PictureFileState(const QString& localFile);

enum class TJovMarkerKind : uint8_t { None, Picture, Emoticon };

struct TJovContentMarkerRec {
    TJovMarkerKind Kind = TJovMarkerKind::None;
    QString Text;        // between ":" and "]"
    int32_t Number = 0;  // Text as a number, 0 when it is none
    int32_t Height = 0;  // "H:" after the "]"
    int32_t Width = 0;   // "W:" after the "]"
};

// The marker an image address carries, Kind None when it carries none.
[[nodiscard]] TJovContentMarkerRec ParseAddressMarker(const QString& address);

// Legacy tag texts converted to the key/value form; the result is a tag text
// to be loaded in place of the given one.
[[nodiscard]] QString ConvertLegacyEmoticonTag(const QString& text);
[[nodiscard]] QString ConvertLegacyHyperlinkTag(const QString& text);
// False (and an empty result) unless the text starts with "[pic" in any case.
[[nodiscard]] bool ConvertLegacyPictureTag(const QString& text, QString& converted);

}  // namespace JovContentMarkers
