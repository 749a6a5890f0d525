/*
 * Turns a library's status code and text into a message, details and a flag telling whether the
 * message is enough by itself. SetLibraryStatus decides in order: an abort, then a row of the
 * library's own table, then the common table in ChooseMessage. The result is held in info_, which
 * GetText and Show read to choose between message and details, so one of the setters has to run
 * first. CreateTaskError, CreateTaskErrorFromText and TaskStatusFrom wrap these steps for callers
 * that need a finished object.
 */
#include "KibRoTaskError.h"

#include "JebLibTypes.h"
#include "KibLibDlg.h"
#include "VeyPhotoManagerIntf.h"

#include <QCoreApplication>

namespace {

QString Text(const char* text) {
    return QCoreApplication::translate("Tarnwick", text);
}

// Control characters such as U+0000 count as blank too; isSpace() alone would let them pass as
// text.
bool IsBlank(QChar c) {
    return c.isSpace() || c.category() == QChar::Other_Control;
}

// For a text of blanks only, first reaches the end, the second loop does not run and the result is
// empty. The bounds are tested before each character is read, so an empty text is never indexed.
QString TrimmedOfBlanks(const QString& text) {
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && IsBlank(text[first]))
        ++first;
    while (last > first && IsBlank(text[last - 1]))
        --last;
    return text.mid(first, last - first);
}

bool InRange(int code, int low, int high) {
    return code >= low && code <= high;
}

// The message for a code and whether it explains the error by itself; the
// server's text is details.
struct TChosenMessage {
    QString Message;
    // When false, GetText gives the details instead of the message and Show opens the details
    // window. When true, the message alone is normally shown.
    bool IsKnown = true;
};

// For codes where the server's words are better than a general sentence, provided they pass the
// length and blank test; otherwise the translated fallback is used.
QString ServerTextOr(const QString& details, const char* fallback) {
    return IsUsableServerText(details) ? details : Text(fallback);
}

// Unlike ServerTextOr, this takes the text at any length and even if it is only blanks. Code 10
// with no text reads "Error Type: 10".
QString DetailsOrCode(const QString& details, int code) {
    return details.isEmpty() ? Text("Error Type: %1").arg(code) : details;
}

// Where a library gives a code a meaning of its own, its row here wins over
// the common table below.
struct TLibraryMessage {
    TKibErrorLibrary Library;
    int Code;
    const char* Text;  // "%1" takes the status's message
};

// The photo manager reports a service that did not answer with the address
// it called as the status's message.
constexpr TLibraryMessage LibraryMessages[] = {
    {TKibErrorLibrary::PhotoManager, kVeyPMErrorUnknownUser,
     "The photo service knows no such user. Please check the user name."},
    {TKibErrorLibrary::PhotoManager, kVeyPMErrorNoAnswer,
     "The album service did not answer at %1."},
};

// A null result means that the library gives the code no meaning of its own and the common table
// applies. Code 136 finds a row for PhotoManager, but gives null for BlogManager and so becomes
// the failed captcha message.
const TLibraryMessage* LibraryMessageFor(TKibErrorLibrary library, int code) {
    for (const TLibraryMessage& row : LibraryMessages)
        if (row.Library == library && row.Code == code)
            return &row;
    return nullptr;
}

// Expects that code 4 and the library's own rows have been dealt with already. The ranges are
// tested before the switch, so a case added for a code inside one of them would never be reached.
TChosenMessage ChooseMessage(int code, const QString& details) {
    // 145 still reaches its case in the switch; 146 is the first code handled here.
    if (code > 145)
        return {ServerTextOr(details, "An unhandled error has occurred."), false};
    // Both ends of a range are included. The gap at 43 is deliberate in effect: the invalid login
    // has its own case below, as do 53 and 90, left out of the next line's ranges.
    if (InRange(code, 9, 42) || InRange(code, 44, 48) || InRange(code, 114, 124))
        return {DetailsOrCode(details, code), true};
    // The flag is false, so the user reads "Connection problem" with the library's own text beside
    // it in the details window.
    if (InRange(code, 49, 52) || InRange(code, 54, 89) || InRange(code, 91, 93))
        return {Text("Connection problem"), false};
    switch (code) {
        // The status's text is the whole message, with no length limit and no fallback.
        case 2:
            return {details, true};
        case 7:
            return {Text("A Read Timeout has occured due to bad network conditions, you may retry "
                         "at a later time or in other network environment. If you are using Proxy "
                         "Server for your connection, please verify your Proxy Server settings."),
                    true};
        case 8:
            return {Text("A Connection Timeout has occured due to bad network conditions, you may "
                         "retry at a later time or in other network environment. If you are using "
                         "Proxy Server for your connection, please verify your Proxy Server "
                         "settings."),
                    true};
        case 43:
            return {Text("Invalid login, please check your username and password"), true};
        case 53:
            return {Text("Pennolo is not able to establish a connection, please check your "
                         "firewall settings."),
                    true};
        case 90:
            return {Text("The specified server could not be reached."), true};
        case 95:
            return {Text("The server has responded with an invalid reply."), true};
        case 96:
            return {ServerTextOr(details, "The server has returned an unknown error."), false};
        case 97:
            return {ServerTextOr(details, "The server has returned an unknown XMLRPC error."),
                    false};
        case 98:
            return {ServerTextOr(details, "The server has returned an unknown HTML error."), false};
        // Same choice of text as 96 to 98, but marked as known, so Show uses the plain message box
        // rather than the details window.
        case 99:
            return {ServerTextOr(details, "Server operation failure."), true};
        case 100:
            return {ServerTextOr(details,
                                 "Your post has been published successfully, but it is hidden by "
                                 "server due to sensitive content, you will have to login in order "
                                 "to view your post."),
                    true};
        case 101:
            return {Text("Post permalink not found."), true};
        case 102:
            return {Text("Your blog Server requires further authentication."), true};
        case 103:
            return {Text("The image for verification code could not be displayed. It may be due to "
                         "connection or server problem, please try again later. If this problem "
                         "persists, please contact us."),
                    true};
        case 105:
        case 145:
            return {Text("The picture format that you are uploading is not supported by server."),
                    true};
        case 106:
            return {Text("The server has returned an unknown error."), false};
        case 107:
        case 140:
            return {Text("Authetication failed."), true};
        case 108:
            return {Text("Authorization failed."), true};
        case 109:
            return {Text("The username or password entered is invalid. Please enter a correct "
                         "username and pasword."),
                    true};
        case 111:
            return {Text("Pennolo is unable to connect to your blog server. Your server may be "
                         "inaccessible, or you may have entered an invalid remote publishing URL."),
                    true};
        case 112:
            return {Text("Your blog server may have upgraded the blog publishing service. You may "
                         "try a few more times and if the problem still persists, you may contact "
                         "us with the error details."),
                    true};
        case 113:
            return {
                Text("Photos could not be uploaded to the Blogger service. The service may have "
                     "changed its photo upload process recently. Please try a few more times, "
                     "assign a new web album to your Blogger account, or ask us for a new "
                     "update of Pennolo."),
                true};
        case 125:
            return {Text("Fail to load image in entry."), true};
        // LibSaveContentToImage sets this code with the reason for a refused picture, which is
        // added to the sentence; without a reason only the number is shown.
        case 126:
            return {details.isEmpty() ? Text("Error Type: %1").arg(code)
                                      : Text("Failed to create image. Error: %1").arg(details),
                    true};
        case 127:
            return {Text("Image not found."), true};
        case 128:
            return {Text("This service is not supported by server."), true};
        case 129:
            return {Text("Error disconnecting socket."), true};
        case 130:
            return {Text("Insufficient info."), true};
        case 131:
            return {Text("RSD not found."), true};
        case 136:
            return {Text("Captcha authetication failed."), true};
        case 137:
            return {Text("You have not yet signed up your web picasa account, please log in your "
                         "web picasa account via web browser in order to sign up first."),
                    true};
        case 139:
            return {Text("Your Blogger account email is not verified yet, please sign in your "
                         "Blogger account using web browser and verify your registered email."),
                    true};
        case 141:
            return {Text("Captcha authetication aborted."), true};
        case 142:
            return {
                details.isEmpty()
                    ? Text("An error has been encountered when uploading picture.")
                    : Text("An error has been encountered when uploading picture: %1").arg(details),
                true};
        case 143:
            return {QString(), true};
        // Codes without a case, such as 94 or 104, end here and are treated like those above 145.
        default:
            return {ServerTextOr(details, "An unhandled error has occurred."), false};
    }
}

}  // namespace

// Blanks are trimmed for the emptiness test only; the length is that of the full text. 150
// characters pass, 151 do not, even if the extra one is a space.
bool IsUsableServerText(const QString& text) {
    return !TrimmedOfBlanks(text).isEmpty() && text.size() < 151;
}

// Answers only to the IInterface id, and the reference added is the caller's to release. Any other
// id sets *obj to null and adds no reference.
HRESULT TKibRoTaskError::QueryInterface(const TGUID& iid, void** obj) {
    if (iid == IInterface::IID) {
        _AddRef();
        *obj = static_cast<IInterface*>(this);
        return S_OK;
    }
    *obj = nullptr;
    return E_NOINTERFACE;
}

void TKibRoTaskError::SetStatus(const TVeyExecutionStatusRec& status) {
    SetLibraryStatus(TKibErrorLibrary::BlogManager, status);
}

// Overwrites the four fields of info_ in every branch, so an object can be filled again without
// keeping parts of an earlier error.
void TKibRoTaskError::SetLibraryStatus(TKibErrorLibrary library,
                                       const TVeyExecutionStatusRec& status) {
    info_.ErrorType = status.ErrorCode;
    info_.Details = status.ErrorMessage;
    // Comes before both tables, so an abort reads the same whichever library reports it, and the
    // library's own text is dropped.
    if (info_.ErrorType == 4) {
        info_.Message = Text("Task aborted.");
        info_.Details = info_.Message;
        info_.IsKnown = true;
    } else if (const TLibraryMessage* own = LibraryMessageFor(library, info_.ErrorType)) {
        const QString text = Text(own->Text);
        // The place is looked for in the translated text. Calling arg() on a text without one
        // would make Qt print a warning.
        info_.Message = text.contains(QLatin1String("%1")) ? text.arg(info_.Details) : text;
        info_.IsKnown = true;
    } else {
        const TChosenMessage chosen = ChooseMessage(info_.ErrorType, info_.Details);
        info_.Message = chosen.Message;
        info_.IsKnown = chosen.IsKnown;
    }
    // Keeps GetText from returning nothing for an unknown error: code 50 with no text gets
    // "Connection problem" as both message and details.
    if (info_.Details.isEmpty())
        info_.Details = info_.Message;
}

// Type 1 marks an error made from text. Show relies on it to offer the details although the
// message is known.
void TKibRoTaskError::SetError(const QString& message, const QString& details) {
    info_.ErrorType = 1;
    info_.Message = message;
    info_.Details = details;
    info_.IsKnown = true;
}

void TKibRoTaskError::GetErrorInfo(TKibErrorInfoRec& info) {
    info = info_;
}

QString TKibRoTaskError::GetText() {
    return info_.IsKnown ? info_.Message : info_.Details;
}

// An abort shows nothing. Code 43 gives the plain box even if the server sent text, since the
// message is known and the type is not 1. SetError with a message alone also gives the plain box,
// but with details that are not blank it opens the details window.
void TKibRoTaskError::Show() {
    if (info_.ErrorType == 4)
        return;
    const bool detailed =
        !info_.IsKnown || (info_.ErrorType == 1 && !TrimmedOfBlanks(info_.Details).isEmpty());
    if (detailed)
        ShowTaskErrorDetails(info_);
    else
        ShowErrorMessage(info_.Message);
}

void ShowTaskErrorDetails(const TKibErrorInfoRec& info) {
    TfrmKibWizardAlertDetails details;
    // The window is a local variable destroyed at the end of this function, so closing it must not
    // free it as well.
    details.SetFreeOnClose(false);
    (void)details.ShowErrorInfo(info);
}

IPtr<IKibRoTaskError> CreateTaskError(const TVeyExecutionStatusRec& status,
                                      TKibErrorLibrary library) {
    TVeyExecutionStatusRec copy;
    copy.Success = status.Success;
    copy.ErrorCode = status.ErrorCode;
    copy.ErrorClass = status.ErrorClass;
    copy.ErrorMessage = status.ErrorMessage;
    const auto error = MakeInterfaced<TKibRoTaskError>();
    error->SetLibraryStatus(library, copy);
    return IPtr<IKibRoTaskError>(error.get());
}

IPtr<IKibRoTaskError> CreateTaskErrorFromText(const QString& message, const QString& details) {
    IPtr<IKibRoTaskError> error(MakeInterfaced<TKibRoTaskError>().get());
    error->SetError(message, details);
    return error;
}

// Success is tested first, so an error code left in a successful status is ignored. An abort
// carries no error object, and the caller must expect null there as well as on success.
TKibTaskStatusInfoRec TaskStatusFrom(const TVeyExecutionStatusRec& status,
                                     TKibErrorLibrary library) {
    if (status.Success)
        return {kKibTaskSucceeded, nullptr};
    if (status.ErrorCode == VeyErrorCodeAborted)
        return {kKibTaskCancelled, nullptr};
    return {kKibTaskFailed, CreateTaskError(status, library)};
}
