#pragma once

// The checker behind the spell-check service: hunspell main dictionaries,
// word lists of our own for custom and learning dictionaries, words ignored
// for the session, and the option bits that leave words out.

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

class Hunspell;

// A word list: UTF-8, one accepted word or "word=replacement" a line.
class TKibWordList {
public:
    explicit TKibWordList(QString fileName);

    [[nodiscard]] const QString& FileName() const { return fileName_; }
    [[nodiscard]] bool Accepts(const QString& word) const { return words_.contains(word); }
    [[nodiscard]] bool Correction(const QString& word, QString& replacement) const;
    void AddWord(const QString& word);
    void AddCorrection(const QString& word, const QString& replacement);
    // False when the file could not be written.
    bool Save() const;

private:
    QString fileName_;
    QSet<QString> words_;
    QHash<QString, QString> corrections_;
};

class TKibSpellChecker {
public:
    // Option bits of the configuration record.
    enum : uint16_t {
        LiveSpelling = 1 << 0,
        LiveCorrection = 1 << 1,
        IgnoreUpperCase = 1 << 2,
        IgnoreNumbers = 1 << 3,
        IgnoreHTML = 1 << 4,
        IgnoreAddresses = 1 << 5,
    };
    struct TMainDictionary {
        QString Title;
        QString FileName;  // the .dic of a hunspell pair
    };

    TKibSpellChecker();
    ~TKibSpellChecker();

    void SetOptions(uint16_t options) { options_ = options; }
    [[nodiscard]] uint16_t Options() const { return options_; }

    // Folders searched in order for hunspell pairs; the first of a name wins.
    void SetDictionaryFolders(const QStringList& folders) { folders_ = folders; }
    [[nodiscard]] QList<TMainDictionary> AvailableMainDictionaries() const;
    void SetActiveMainDictionaries(const QStringList& files);
    [[nodiscard]] QStringList ActiveMainDictionaries() const { return activeMain_; }

    // Custom dictionaries (file paths); the active one takes additions.
    void SetActiveCustomDictionary(const QString& file);
    [[nodiscard]] QString ActiveCustomDictionary() const;
    void SetCustomDictionaries(const QStringList& files);
    void SetLearningDictionary(const QString& file);

    // True when no main dictionary could be loaded: every word is accepted.
    [[nodiscard]] bool HasDictionary() const { return !main_.empty(); }
    // Accepted by a dictionary or ignored; the options are not applied.
    [[nodiscard]] bool IsKnown(QStringView word) const;
    // Applies the options: upper-case words and words with digits may be
    // left out.
    [[nodiscard]] bool IsMisspelled(const QString& word) const;
    [[nodiscard]] bool IsMisspelled(const QString& word, uint16_t options) const;
    // The same on a word inside a text: no copy of it is made unless it is
    // looked up for the first time.
    [[nodiscard]] bool IsMisspelled(QStringView word, uint16_t options) const;
    [[nodiscard]] QStringList Suggest(const QString& word) const;
    [[nodiscard]] bool AutoCorrection(const QString& word, QString& replacement) const;
    void Ignore(const QString& word);
    // False without an active custom dictionary or when it cannot be saved.
    bool AddToCustom(const QString& word);
    void LearnCorrection(const QString& word, const QString& replacement);

    // Calls found(start, length) for every word of the text to be checked
    // until it answers false; internet addresses are skipped when the
    // options say so.
    static void ForEachWord(QStringView text, uint16_t options,
                            const std::function<bool(int start, int length)>& found);

private:
    struct TLoaded;
    [[nodiscard]] bool MainAccepts(const QString& word) const;
    [[nodiscard]] bool Lookup(const QString& word) const;

    uint16_t options_ = 0;
    QStringList folders_;
    QStringList activeMain_;
    std::vector<std::unique_ptr<TLoaded>> main_;
    std::unique_ptr<TKibWordList> activeCustom_;
    std::vector<std::unique_ptr<TKibWordList>> custom_;
    std::unique_ptr<TKibWordList> learning_;
    QSet<QString> ignored_;
    // Answers of IsKnown; a text repeats its words. Emptied whenever a
    // dictionary changes. Found by a view of the word, so that a word seen
    // before is not copied out of its text.
    struct TWordHash {
        using is_transparent = void;
        size_t operator()(std::u16string_view word) const noexcept {
            return std::hash<std::u16string_view>{}(word);
        }
    };
    mutable std::unordered_map<std::u16string, bool, TWordHash, std::equal_to<>> known_;
};
