/*
 * Holds the data records behind pictures, friends, services and stored jobs, and turns a job's
 * fields into text and back. Streams are deep-copied between owners, so two holders do not share
 * one read position. For jobs, GetDataText calls the virtual SaveValues to rebuild the list of
 * name=value lines and joins them; SetDataText splits the text and feeds each named line to the
 * virtual LoadValue. A derived class handles its own names and passes the rest to its base, and
 * its SaveValues must call the base first because the base clears the list.
 */
#include "KibDataType.h"

#include "Exception.h"

#include <QBuffer>
#include <QFile>
#include <QRegularExpression>

// TKibMemoryStream

TKibMemoryStream::TKibMemoryStream() : stream_(std::make_unique<QBuffer>()) {
    // An open buffer is the state the class keeps: callers can read and write what GetStream
    // returns without opening it.
    stream_->open(QIODevice::ReadWrite);
}

// Defined here because the header only forward-declares QBuffer, and unique_ptr needs the complete
// type to delete it.
TKibMemoryStream::~TKibMemoryStream() = default;

// The file is opened before the buffer is touched, so a failed open throws and leaves the old
// content in place.
void TKibMemoryStream::LoadFromFile(const QString& fileName) {
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw EOSError(
            QStringLiteral("Cannot open file \"%1\". %2").arg(fileName, file.errorString()),
            QStringLiteral("EFOpenError"));
    // QBuffer ignores setData while it is open, so it has to be closed first. Reopening also puts
    // the position back at 0.
    stream_->close();
    stream_->setData(file.readAll());
    stream_->open(QIODevice::ReadWrite);
}

// Null is replaced by a new empty buffer, so GetStream does not return null afterwards. A buffer
// that arrives open keeps its mode and position.
void TKibMemoryStream::SetStream(std::unique_ptr<QBuffer> stream) {
    stream_ = stream ? std::move(stream) : std::make_unique<QBuffer>();
    if (!stream_->isOpen())
        stream_->open(QIODevice::ReadWrite);
}

// Copies from the start whatever the source's position is, then restores that position. A
// sequential device cannot seek, so only what is left to read is copied and it stays consumed.
IPtr<IKibMemoryStream> TKibMemoryStream::CopyOf(QIODevice& source) {
    IPtr<TKibMemoryStream> copy = MakeInterfaced<TKibMemoryStream>();
    const qint64 position = source.pos();
    if (!source.isSequential())
        source.seek(0);
    copy->GetStream()->write(source.readAll());
    // Writing leaves the position at the end; without the rewind the first reader of the copy
    // would get nothing.
    copy->GetStream()->seek(0);
    if (!source.isSequential())
        source.seek(position);
    return IPtr<IKibMemoryStream>(copy.get());
}

// TJovEmoticonInfo

TJovEmoticonInfo::TJovEmoticonInfo() = default;
TJovEmoticonInfo::~TJovEmoticonInfo() = default;

// Unlike TKibMemoryStream::SetStream, null stays null here and means no picture, so users of
// GetPicture must check for it.
void TJovEmoticonInfo::SetPicture(std::unique_ptr<QBuffer> value) {
    picture_ = std::move(value);
    if (picture_ && !picture_->isOpen())
        picture_->open(QIODevice::ReadWrite);
}

// Data controllers

void TVeyMicroBlogFocusFriendDataController::Add(const TVeyMicroBlogFocusFriendInfoRec& info) {
    TVeyMicroBlogFocusFriendInfoRec copy = info;
    // Copying the record copied the avatar pointer too. It is dropped first, so that an avatar
    // without a stream ends up as null and not as a shared object.
    copy.Avatar = nullptr;
    if (info.Avatar && info.Avatar->GetStream())
        copy.Avatar = TKibMemoryStream::CopyOf(*info.Avatar->GetStream());
    FocusFriends.append(std::move(copy));
}

// A null stream or an index outside the list is ignored. Otherwise the record gets a new stream
// object, and the caller keeps ownership of the device.
void TVeyMicroBlogFocusFriendDataController::SetAvatar(int index, QIODevice* stream) {
    if (!stream || index < 0 || index >= FocusFriends.size())
        return;
    FocusFriends[index].Avatar = TKibMemoryStream::CopyOf(*stream);
}

// Returns the provider's stored IconIndex, not its position in Providers. The result -1 means an
// unknown id, or a provider whose IconIndex still has its default.
int32_t TKibMicroBlogServiceProviderController::IndexOf(int32_t providerId) const {
    for (const TVeyMicroBlogServerInfoRec& provider : Providers) {
        if (provider.ProviderId == providerId)
            return provider.IconIndex;
    }
    return -1;
}

// Specialised task data

namespace {

const QString kErrorType = QStringLiteral("ErrorType");
const QString kBriefMessage = QStringLiteral("BriefMessage");
const QString kDetailedMessage = QStringLiteral("DetailedMessage");

// "%" first, so that decoding is unambiguous.
QString EscapeValue(const QString& value) {
    QString result;
    result.reserve(value.size());
    for (const QChar c : value) {
        switch (c.unicode()) {
            case u'%':
                result += QStringLiteral("%25");
                break;
            case u'\r':
                result += QStringLiteral("%0D");
                break;
            case u'\n':
                result += QStringLiteral("%0A");
                break;
            case u'=':
                result += QStringLiteral("%3D");
                break;
            default:
                result += c;
        }
    }
    return result;
}

// Decodes in a single pass, so decoded characters are not decoded again: "%250A" becomes the text
// "%0A", not a line break. Unknown sequences such as "%41" stay as they are, and the hex digits
// may be in either case.
QString UnescapeValue(const QString& value) {
    if (!value.contains(u'%'))
        return value;
    QString result;
    result.reserve(value.size());
    for (qsizetype i = 0; i < value.size(); ++i) {
        // Near the end of the text the view is shorter than three characters and matches no code,
        // so a trailing "%" is copied literally.
        const QStringView code = QStringView(value).mid(i, 3);
        if (code.compare(u"%25", Qt::CaseInsensitive) == 0) {
            result += u'%';
        } else if (code.compare(u"%0D", Qt::CaseInsensitive) == 0) {
            result += u'\r';
        } else if (code.compare(u"%0A", Qt::CaseInsensitive) == 0) {
            result += u'\n';
        } else if (code.compare(u"%3D", Qt::CaseInsensitive) == 0) {
            result += u'=';
        } else {
            result += value[i];
            continue;
        }
        // Together with the loop's own step this skips the three characters of the code.
        i += 2;
    }
    return result;
}

// Splits at the first "=". Values are escaped but names are not, so a name must not contain "=" or
// a line break. A line without "=" gives an empty name.
QString NameOf(const QString& line) {
    const qsizetype separator = line.indexOf(u'=');
    return separator < 0 ? QString() : line.left(separator);
}

QString RawValueOf(const QString& line) {
    const qsizetype separator = line.indexOf(u'=');
    return separator < 0 ? QString() : line.mid(separator + 1);
}

}  // namespace

// Finds the first match, ignoring case, which is what makes the first of several equal names
// count.
int TKibRoTaskSpecializeDataInfo::IndexOfName(const QString& name) const {
    for (int i = 0; i < values_.size(); ++i) {
        if (NameOf(values_[i]).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

// Keeps one line per name: an existing line is replaced in place, a new one goes to the end. An
// empty value removes the line, so empty text is stored as absence.
void TKibRoTaskSpecializeDataInfo::SetText(const QString& name, const QString& value) {
    const int index = IndexOfName(name);
    if (value.isEmpty()) {
        if (index >= 0)
            values_.removeAt(index);
        return;
    }
    const QString line = name + u'=' + EscapeValue(value);
    if (index >= 0)
        values_[index] = line;
    else
        values_.append(line);
}

void TKibRoTaskSpecializeDataInfo::SetInteger(const QString& name, int32_t value) {
    SetText(name, QString::number(value));
}

// Writes true as -1; ToBoolean reads any nonzero integer as true, and also the words True and
// False.
void TKibRoTaskSpecializeDataInfo::SetBoolean(const QString& name, bool value) {
    SetText(name, value ? QStringLiteral("-1") : QStringLiteral("0"));
}

int32_t TKibRoTaskSpecializeDataInfo::ToInteger(const QString& text) {
    bool ok = false;
    const int32_t value = text.trimmed().toInt(&ok);
    if (!ok)
        throw EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(text));
    return value;
}

bool TKibRoTaskSpecializeDataInfo::ToBoolean(const QString& text) {
    if (text.compare(u"True", Qt::CaseInsensitive) == 0)
        return true;
    if (text.compare(u"False", Qt::CaseInsensitive) == 0)
        return false;
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    if (!ok)
        throw EConvertError(QStringLiteral("'%1' is not a valid boolean value").arg(text));
    return value != 0;
}

// Names that match nothing are ignored, so unknown lines do no harm to loading. Numbers that
// cannot be converted throw EConvertError out of SetDataText.
void TKibRoTaskSpecializeDataInfo::LoadValue(const QString& name, const QString& value) {
    if (name.compare(kErrorType, Qt::CaseInsensitive) == 0)
        ErrorType = static_cast<uint8_t>(ToInteger(value));
    else if (name.compare(u"ErrorKnown", Qt::CaseInsensitive) == 0)
        ErrorKnown = ToBoolean(value);
    else if (name.compare(kBriefMessage, Qt::CaseInsensitive) == 0)
        BriefMessage = value;
    else if (name.compare(kDetailedMessage, Qt::CaseInsensitive) == 0)
        DetailedMessage = value;
}

void TKibRoTaskSpecializeDataInfo::SaveValues() {
    // Starts from an empty list, so lines of an earlier load or save do not linger, including
    // names this class does not know.
    ClearValues();
    SetInteger(kErrorType, ErrorType);
    // Written only when set, so that the lines of older jobs stay as they were.
    if (ErrorKnown)
        SetBoolean(QStringLiteral("ErrorKnown"), true);
    SetText(kBriefMessage, BriefMessage);
    SetText(kDetailedMessage, DetailedMessage);
}

// Not const, because it rebuilds the lines from the current fields. Every line ends with CR LF,
// the last one too: a base object with default fields gives "ErrorType=0" and one line break.
QString TKibRoTaskSpecializeDataInfo::GetDataText() {
    SaveValues();
    QString text;
    for (const QString& line : values_)
        text += line + QStringLiteral("\r\n");
    return text;
}

void TKibRoTaskSpecializeDataInfo::SetDataText(const QString& text) {
    // Compiled once: the job list reads one of these texts per stored job.
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
    // The pattern tries CR LF before the single characters, so a Windows line end counts as one
    // break and not two.
    values_ = text.split(lineBreak);
    // The final line break leaves an empty last element, and an empty text gives just that one
    // element; both are dropped here.
    if (!values_.isEmpty() && values_.last().isEmpty())
        values_.removeLast();
    // LoadValue must not change the lines, for instance through SetText, while this loop walks
    // over them. Fields whose names are absent keep the values they had.
    for (const QString& line : std::as_const(values_)) {
        const QString name = NameOf(line);
        if (name.isEmpty())
            continue;
        // The first line of a name wins, also for its later repeats.
        LoadValue(name, UnescapeValue(RawValueOf(values_[IndexOfName(name)])));
    }
}

// Names not listed here go on to the base class, which reads the error fields.
void TKibRoTaskPublishBlogPostDataInfo::LoadValue(const QString& name, const QString& value) {
    auto is = [&name](const char16_t* key) { return name.compare(key, Qt::CaseInsensitive) == 0; };
    if (is(u"BlogSignatureSize"))
        BlogSignatureSize = static_cast<uint8_t>(ToInteger(value));
    else if (is(u"BlogSignatureText"))
        BlogSignatureText = ToInteger(value);
    else if (is(u"DefaultPingbackBlogList"))
        DefaultPingbackBlogList = ToInteger(value);
    else if (is(u"Publish"))
        Publish = ToBoolean(value);
    else if (is(u"UseForPing"))
        UseForPing = ToBoolean(value);
    else if (is(u"Permalink"))
        Permalink = value;
    else if (is(u"BrowseMode"))
        BrowseMode = static_cast<uint8_t>(ToInteger(value));
    else if (is(u"PublishKey"))
        PublishKey = value;
    else if (is(u"PingProviders"))
        LoadPings(value);
    else if (is(u"ScheduledAt"))
        ScheduledAt = value.isEmpty() ? NoDateTime : value.toDouble();
    else
        TKibRoTaskBlogPostDataInfo::LoadValue(name, value);
}

void TKibRoTaskPublishBlogPostDataInfo::SaveValues() {
    TKibRoTaskBlogPostDataInfo::SaveValues();
    SetInteger(QStringLiteral("BlogSignatureSize"), BlogSignatureSize);
    SetInteger(QStringLiteral("BlogSignatureText"), BlogSignatureText);
    SetInteger(QStringLiteral("DefaultPingbackBlogList"), DefaultPingbackBlogList);
    SetBoolean(QStringLiteral("Publish"), Publish);
    SetBoolean(QStringLiteral("UseForPing"), UseForPing);
    SetText(QStringLiteral("Permalink"), Permalink);
    if (BrowseMode != 0)
        SetInteger(QStringLiteral("BrowseMode"), BrowseMode);
    SetText(QStringLiteral("PublishKey"), PublishKey);
    // Fixed notation with nine decimals: 45000.5 is stored as 45000.500000000. No line is written
    // for an unscheduled job, and the field's default then stands on loading.
    if (!IsNoDateTime(ScheduledAt))
        SetText(QStringLiteral("ScheduledAt"), QString::number(ScheduledAt, 'f', 9));
    QStringList pings;
    // The ids decide the number of entries; a missing name is saved as empty. Ids 3 and 7 named A
    // and B give "3:A" and "7:B", joined by a line break that SetText stores as "%0A".
    for (int i = 0; i < PingProviderIds.size(); ++i)
        pings.append(QString::number(PingProviderIds[i]) + u':' + PingProviderNames.value(i));
    // Names may hold anything but a line break, which the escaping keeps out.
    SetText(QStringLiteral("PingProviders"), pings.join(u'\n'));
}

// Clearing first matters because a repeated PingProviders line calls this again and would double
// the entries.
void TKibRoTaskPublishBlogPostDataInfo::LoadPings(const QString& value) {
    PingProviderIds.clear();
    PingProviderNames.clear();
    for (const QString& entry : value.split(u'\n', Qt::SkipEmptyParts)) {
        // Only the first colon separates, so "5:a:b" gives id 5 and name "a:b". Without a colon,
        // left(-1) returns the whole entry as the id and the name is empty.
        const qsizetype colon = entry.indexOf(u':');
        PingProviderIds.append(ToInteger(entry.left(colon)));
        PingProviderNames.append(colon < 0 ? QString() : entry.mid(colon + 1));
    }
}

void TKibRoTaskBlogPostCommentDataInfo::LoadValue(const QString& name, const QString& value) {
    if (name.compare(u"ServerCommentId", Qt::CaseInsensitive) == 0)
        ServerCommentId = value;
    else if (name.compare(u"DBBlogListId", Qt::CaseInsensitive) == 0)
        DBBlogListId = ToInteger(value);
    else if (name.compare(u"DBPostId", Qt::CaseInsensitive) == 0)
        DBPostId = ToInteger(value);
    else
        TKibRoTaskSpecializeDataInfo::LoadValue(name, value);
}

// The two row ids are written even when 0, while an empty ServerCommentId leaves no line.
void TKibRoTaskBlogPostCommentDataInfo::SaveValues() {
    TKibRoTaskSpecializeDataInfo::SaveValues();
    SetText(QStringLiteral("ServerCommentId"), ServerCommentId);
    SetInteger(QStringLiteral("DBBlogListId"), DBBlogListId);
    SetInteger(QStringLiteral("DBPostId"), DBPostId);
}
