/*
 * Cuts text into words, decides which are misspelt and offers replacements, using hunspell
 * dictionaries and plain word lists. ForEachWord only reports positions; the decision is made by
 * IsMisspelled, which applies the options and then asks IsKnown. IsKnown answers from the cache
 * known_ or goes on to Lookup, which tries the ignored words, then the word lists, then hunspell.
 * The cache ties the methods together: whatever changes the accepted words must also clear it or
 * erase the word concerned, or old answers live on. Until a main dictionary is loaded, no word
 * counts as misspelt.
 */
#include "KibSpellChecker.h"

#include "FenwyrLog.h"
#include "IniFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringEncoder>
#include <hunspell/hunspell.hxx>

// One open hunspell dictionary with the encoding it declares. Hunspell takes and returns bytes in
// that encoding, so words pass through Encode on the way in and suggestions through Decode on the
// way out.
struct TKibSpellChecker::TLoaded {
    QString FileName;
    std::unique_ptr<Hunspell> Speller;
    bool Utf8 = true;
    QByteArray Encoding;

    [[nodiscard]] std::string Encode(const QString& word) const {
        if (Utf8)
            return word.toStdString();
        QStringEncoder encoder(Encoding.constData());
        // A name Qt has no converter for leaves the encoder invalid; the word then goes out as
        // UTF-8, and Decode falls back the same way.
        const QByteArray bytes = encoder.isValid() ? QByteArray(encoder(word)) : word.toUtf8();
        return bytes.toStdString();
    }
    [[nodiscard]] QString Decode(const std::string& text) const {
        if (Utf8)
            return QString::fromStdString(text);
        QStringDecoder decoder(Encoding.constData());
        return decoder.isValid() ? QString(decoder(QByteArray::fromStdString(text)))
                                 : QString::fromStdString(text);
    }
};

TKibWordList::TKibWordList(QString fileName) : fileName_(std::move(fileName)) {
    QFile file(fileName_);
    if (!file.open(QIODevice::ReadOnly))
        return;  // a new list: the first addition writes it
    const QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n');
    for (QString line : lines) {
        line = line.trimmed();
        if (line.isEmpty())
            continue;
        const auto eq = line.indexOf(u'=');
        // The first equals sign splits the line: in "teh=the" it is at 3, so "teh" maps to "the".
        // At 0 there would be no word to correct, so such a line is stored whole as an accepted
        // word. Of two lines for one word the later wins.
        if (eq > 0)
            corrections_.insert(line.left(eq), line.mid(eq + 1));
        else
            words_.insert(line);
    }
}

bool TKibWordList::Correction(const QString& word, QString& replacement) const {
    const auto it = corrections_.constFind(word);
    if (it == corrections_.constEnd())
        return false;
    replacement = it.value();
    return true;
}

void TKibWordList::AddWord(const QString& word) {
    words_.insert(word);
}

void TKibWordList::AddCorrection(const QString& word, const QString& replacement) {
    corrections_.insert(word, replacement);
}

// Writes words first, then pairs, in the form the constructor reads. QSaveFile writes to a
// temporary file that commit puts in place, so a failed save leaves the old list as it was.
bool TKibWordList::Save() const {
    MakeOwnerOnlyPath(QFileInfo(fileName_).absolutePath());
    QSaveFile file(fileName_);
    if (!file.open(QIODevice::WriteOnly)) {
        qCWarning(lcFenwyr) << "word list cannot be written:" << fileName_;
        return false;
    }
    QStringList words(words_.cbegin(), words_.cend());
    // Sets and hashes have no fixed order; sorting keeps the file the same from save to save while
    // the list is unchanged.
    words.sort();
    QStringList pairs;
    for (auto it = corrections_.cbegin(); it != corrections_.cend(); ++it)
        pairs.append(it.key() + u'=' + it.value());
    pairs.sort();
    QString text;
    for (const QString& line : words + pairs)
        text += line + u'\n';
    file.write(text.toUtf8());
    return file.commit();
}

TKibSpellChecker::TKibSpellChecker() = default;
TKibSpellChecker::~TKibSpellChecker() = default;

QList<TKibSpellChecker::TMainDictionary> TKibSpellChecker::AvailableMainDictionaries() const {
    QList<TMainDictionary> found;
    QSet<QString> names;
    for (const QString& folder : folders_) {
        const QDir dir(folder);
        const QStringList dics = dir.entryList({QStringLiteral("*.dic")}, QDir::Files, QDir::Name);
        for (const QString& dic : dics) {
            const QString base = QFileInfo(dic).completeBaseName();
            // A lone .dic is passed over before its name is noted, so a complete pair of that name
            // in a later folder is still found.
            if (names.contains(base) || !dir.exists(base + QLatin1String(".aff")))
                continue;
            names.insert(base);
            const QLocale locale(base);
            QString title = base;
            // A name that Qt knows no language for gives the C locale and stays the title itself.
            // "en_US" becomes "English (United States)", while "de" becomes just "German": QLocale
            // fills in a territory by itself, so one is shown only if the name has it.
            if (locale.language() != QLocale::C) {
                title = QLocale::languageToString(locale.language());
                if (base.contains(u'_'))
                    title +=
                        QLatin1String(" (") + QLocale::territoryToString(locale.territory()) + u')';
            }
            found.append({title, dir.absoluteFilePath(dic)});
        }
    }
    return found;
}

void TKibSpellChecker::SetActiveMainDictionaries(const QStringList& files) {
    // The same list is loaded again only if nothing came of it last time, since the files may have
    // appeared meanwhile.
    if (files == activeMain_ && (!main_.empty() || files.isEmpty()))
        return;
    activeMain_ = files;
    main_.clear();
    known_.clear();
    for (const QString& dic : files) {
        // Four characters are cut off for ".dic", so each path must end in an extension of that
        // length.
        const QString aff = dic.left(dic.size() - 4) + QLatin1String(".aff");
        if (!QFile::exists(dic) || !QFile::exists(aff)) {
            qCDebug(lcFenwyr) << "main dictionary not found:" << dic;
            continue;
        }
        auto loaded = std::make_unique<TLoaded>();
        loaded->FileName = dic;
        loaded->Speller = std::make_unique<Hunspell>(QFile::encodeName(aff).constData(),
                                                     QFile::encodeName(dic).constData());
        loaded->Encoding = QByteArray::fromStdString(loaded->Speller->get_dict_encoding());
        loaded->Utf8 = loaded->Encoding.compare("UTF-8", Qt::CaseInsensitive) == 0;
        main_.push_back(std::move(loaded));
    }
}

void TKibSpellChecker::SetActiveCustomDictionary(const QString& file) {
    // The list already open is kept rather than read again, so additions that could not be saved
    // stay in it.
    if (activeCustom_ && activeCustom_->FileName() == file)
        return;
    activeCustom_ = file.isEmpty() ? nullptr : std::make_unique<TKibWordList>(file);
    known_.clear();
}

QString TKibSpellChecker::ActiveCustomDictionary() const {
    return activeCustom_ ? activeCustom_->FileName() : QString();
}

void TKibSpellChecker::SetCustomDictionaries(const QStringList& files) {
    custom_.clear();
    for (const QString& file : files)
        custom_.push_back(std::make_unique<TKibWordList>(file));
    known_.clear();
}

void TKibSpellChecker::SetLearningDictionary(const QString& file) {
    learning_ = file.isEmpty() ? nullptr : std::make_unique<TKibWordList>(file);
    known_.clear();
}

// One dictionary accepting the word is enough, so text mixing two active languages passes. The
// word is encoded anew for each, as their encodings may differ.
bool TKibSpellChecker::MainAccepts(const QString& word) const {
    for (const auto& loaded : main_) {
        if (loaded->Speller->spell(loaded->Encode(word)))
            return true;
    }
    return false;
}

namespace {

std::u16string_view ViewOf(QStringView word) {
    return {word.utf16(), size_t(word.size())};
}

}  // namespace

void TKibSpellChecker::Ignore(const QString& word) {
    ignored_.insert(word);
    // A cached "unknown" for the word would otherwise outlive this call. The key is built as a
    // string because erasing by a view needs C++23.
    known_.erase(std::u16string(ViewOf(word)));
}

bool TKibSpellChecker::IsKnown(QStringView word) const {
    if (main_.empty())
        return true;
    if (const auto it = known_.find(ViewOf(word)); it != known_.end())
        return it->second;
    // Bounds the memory used: past 100000 answers the whole cache is dropped and fills again as
    // words are asked for.
    if (known_.size() > 100000)
        known_.clear();
    const bool known = Lookup(word.toString());
    known_.emplace(ViewOf(word), known);
    return known;
}

bool TKibSpellChecker::Lookup(const QString& word) const {
    if (ignored_.contains(word))
        return true;
    if (activeCustom_ && activeCustom_->Accepts(word))
        return true;
    if (learning_ && learning_->Accepts(word))
        return true;
    for (const auto& list : custom_) {
        if (list->Accepts(word))
            return true;
    }
    return MainAccepts(word);
}

namespace {

// Two letters or more, none of them lower-case.
bool IsUpperCaseWord(QStringView word) {
    int letters = 0;
    for (const QChar c : word) {
        if (c.isLower())
            return false;
        // Digits and signs pass but do not count: "R2D2" has two letters and qualifies, "B2" has
        // one and does not.
        letters += c.isLetter() ? 1 : 0;
    }
    return letters > 1;
}

}  // namespace

bool TKibSpellChecker::IsMisspelled(const QString& word) const {
    return IsMisspelled(word, options_);
}

bool TKibSpellChecker::IsMisspelled(const QString& word, uint16_t options) const {
    return IsMisspelled(QStringView(word), options);
}

bool TKibSpellChecker::IsMisspelled(QStringView word, uint16_t options) const {
    if (word.isEmpty())
        return false;
    if (options & IgnoreNumbers) {
        for (const QChar c : word) {
            if (c.isDigit())
                return false;
        }
    }
    if ((options & IgnoreUpperCase) && IsUpperCaseWord(word))
        return false;
    return !IsKnown(word);
}

// Suggestions keep the order of the dictionaries, and one that several offer is listed once, at
// its first place.
QStringList TKibSpellChecker::Suggest(const QString& word) const {
    QStringList suggestions;
    for (const auto& loaded : main_) {
        for (const std::string& s : loaded->Speller->suggest(loaded->Encode(word))) {
            const QString text = loaded->Decode(s);
            if (!suggestions.contains(text))
                suggestions.append(text);
        }
    }
    return suggestions;
}

// The active list wins over the learning list, and that over the others. replacement is left
// untouched when the answer is false.
bool TKibSpellChecker::AutoCorrection(const QString& word, QString& replacement) const {
    if (activeCustom_ && activeCustom_->Correction(word, replacement))
        return true;
    if (learning_ && learning_->Correction(word, replacement))
        return true;
    for (const auto& list : custom_) {
        if (list->Correction(word, replacement))
            return true;
    }
    return false;
}

bool TKibSpellChecker::AddToCustom(const QString& word) {
    if (!activeCustom_ || word.isEmpty())
        return false;
    // The word is accepted from here on even if the save fails; the result speaks only of the
    // file.
    activeCustom_->AddWord(word);
    known_.erase(std::u16string(ViewOf(word)));
    return activeCustom_->Save();
}

void TKibSpellChecker::LearnCorrection(const QString& word, const QString& replacement) {
    if (activeCustom_) {
        activeCustom_->AddCorrection(word, replacement);
        activeCustom_->Save();
    }
    if (learning_) {
        learning_->AddCorrection(word, replacement);
        // The replacement, not the misspelt word: accepting the word the
        // user has just corrected would hide it from every later check.
        learning_->AddWord(replacement);
        learning_->Save();
        known_.erase(std::u16string(ViewOf(replacement)));
    }
}

namespace {

bool IsWordChar(QChar c) {
    // Combining accents count, so a letter followed by its accent as a separate character does not
    // break the word.
    return c.isLetterOrNumber() || c.category() == QChar::Mark_NonSpacing;
}

bool IsApostrophe(QChar c) {
    return c == u'\'' || c == QChar(0x2019);
}

// One walk over the chunk: it is asked of every chunk of the text.
bool LooksLikeAddress(QStringView chunk) {
    bool at = false;
    bool dot = false;
    for (qsizetype i = 0, n = chunk.size(); i < n; ++i) {
        const char16_t c = chunk[i].unicode();
        if (c == u':' && i + 2 < n && chunk[i + 1] == u'/' && chunk[i + 2] == u'/')
            return true;
        at = at || c == u'@';
        dot = dot || c == u'.';
    }
    return (at && dot) || (chunk.size() >= 4 && (chunk[0] == u'w' || chunk[0] == u'W') &&
                           chunk.startsWith(u"www.", Qt::CaseInsensitive));
}

}  // namespace

// An address is skipped as a whole chunk between spaces, so its parts are not taken for words.
// Positions count UTF-16 units from the start of text.
void TKibSpellChecker::ForEachWord(QStringView text, uint16_t options,
                                   const std::function<bool(int, int)>& found) {
    const int n = static_cast<int>(text.size());
    int i = 0;
    while (i < n) {
        while (i < n && text[i].isSpace())
            ++i;
        int chunkEnd = i;
        while (chunkEnd < n && !text[chunkEnd].isSpace())
            ++chunkEnd;
        if ((options & IgnoreAddresses) && LooksLikeAddress(text.mid(i, chunkEnd - i))) {
            i = chunkEnd;
            continue;
        }
        while (i < chunkEnd) {
            while (i < chunkEnd && !IsWordChar(text[i]))
                ++i;
            const int start = i;
            // An apostrophe belongs to the word only between word characters: "don't" is reported
            // as one word of length 5, while "dogs'" gives "dogs" with length 4.
            while (i < chunkEnd &&
                   (IsWordChar(text[i]) || (IsApostrophe(text[i]) && i + 1 < chunkEnd &&
                                            IsWordChar(text[i + 1]) && i > start)))
                ++i;
            if (i > start && !found(start, i - start))
                return;
        }
    }
}
