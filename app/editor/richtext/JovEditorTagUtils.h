#pragma once

#include "JovArticleTaskPropertiesIntf.h"

#include <QString>
#include <QStringList>
#include <cstdint>

// One item tag at a time: name=value entries joined by "|", an entry with
// a double quote or a "|" quoted, names compared without regard to case.
// Reads and writes the list exactly as the stored documents were written,
// so that old content keeps its tags.
class TJovEditorTagUtilsClass final : public TInterfacedObjectOf<IJovEditorTagUtils> {
public:
    [[nodiscard]] int32_t GetCount() override;
    [[nodiscard]] QString GetNameAt(int32_t Index) override;
    [[nodiscard]] QString GetValueAt(int32_t Index) override;
    [[nodiscard]] int32_t GetItemKind() override;
    [[nodiscard]] QString GetValue(const QString& Name) override;
    [[nodiscard]] QString GetValueText(int32_t Index) override;
    [[nodiscard]] bool GetBoolean(const QString& Name) override;
    [[nodiscard]] bool GetBooleanAt(int32_t Index) override;
    [[nodiscard]] int32_t GetInteger(const QString& Name, int32_t Default) override;
    [[nodiscard]] int32_t GetIntegerAt(int32_t Index, int32_t Default) override;
    void SetValue(const QString& Name, const QString& Text) override;
    void SetValueAt(int32_t Index, const QString& Text) override;
    void SetBoolean(const QString& Name, bool Value) override;
    void SetBooleanAt(int32_t Index, bool Value) override;
    void SetInteger(const QString& Name, int32_t Value) override;
    void SetIntegerAt(int32_t Index, int32_t Value) override;
    [[nodiscard]] int32_t GetStoreId() override;
    [[nodiscard]] int32_t GetPictureKey() override;
    [[nodiscard]] QString BuildPictureTag(const TJovArticlePictureRec& Picture) override;
    bool ParsePictureTag(const QString& Text) override;
    [[nodiscard]] QString GetVideoURL() override;
    [[nodiscard]] int32_t GetVideoHeight() override;
    [[nodiscard]] int32_t GetVideoWidth() override;
    [[nodiscard]] QString BuildVideoTag(const QString& Address, int32_t Height,
                                        int32_t Width) override;
    void ParseTag(const QString& Text) override;
    [[nodiscard]] QString BuildEmoticonTag(IJovEmoticonInfo& Emoticon) override;
    void ParseEmoticonTag(const QString& Text) override;
    [[nodiscard]] QString BuildHyperlinkTag(const TJovHyperlinkInfoRec& Link) override;
    void ParseHyperlinkTag(const QString& Text) override;
    [[nodiscard]] QString GetHref(uint8_t& LinkKind) override;

    [[nodiscard]] QString GetText() const;
    void SetText(const QString& text);
    // Loads the text: 1 image, 0 link, 2 anything else.
    [[nodiscard]] int32_t GetItemGroup(const QString& text);
    // The picture source kind of the current "jebttype".
    [[nodiscard]] uint8_t GetPictureSourceKind();
    [[nodiscard]] bool IsEmoticonTag();

    [[nodiscard]] static QString KindWord(int32_t code);
    [[nodiscard]] static int32_t KindCode(const QString& word);
    // Style 0 "1"/"0", 1 "Y"/"N", 2 "True"/"False".
    [[nodiscard]] static QString BooleanText(bool flag, uint8_t style = 0);
    // Raises EConvertError for anything but Y/N, True/False, 1/0.
    [[nodiscard]] static bool TextToBoolean(const QString& text);

    // The list form alone, for whoever stores such lists.
    [[nodiscard]] static QStringList SplitDelimited(const QString& text);
    [[nodiscard]] static QString JoinDelimited(const QStringList& entries);

private:
    [[nodiscard]] int IndexOfName(const QString& name) const;
    [[nodiscard]] bool ValidIndex(int32_t index) const;
    void Clear() { entries_.clear(); }

    QStringList entries_;
};
