#pragma once

// The pieces of the services' reply and forwarding rules.

#include "VeyMicroBlogManagerIntf.h"

namespace KibMBRules {

inline const QString UserMark = QStringLiteral("[username]");
inline const QString DisplayMark = QStringLiteral("[displayname]");
inline const QString MessageMark = QStringLiteral("[message]");
inline const QString CommentMark = QStringLiteral("[comment]");

inline void Reply(TVeyMicroBlogServerAdditionalInfoRec& r, uint8_t flags, uint8_t params,
                  const QString& format) {
    r.ReplyRule = {flags, params, format};
}

inline QString ReplyAt(const QString& name) {
    return QStringLiteral("@%1 %2").arg(name, CommentMark);
}

// name, message, comment
inline QString Forward(const char* format, const QString& name) {
    return QString::fromUtf8(format).arg(name, MessageMark, CommentMark);
}

// comment, name, message
inline QString ForwardAfter(const char* format, const QString& name) {
    return QString::fromUtf8(format).arg(CommentMark, name, MessageMark);
}

inline void Tail(TVeyMicroBlogServerAdditionalInfoRec& r, uint8_t pm, int32_t length, bool image) {
    r.PMRecipient = pm;
    r.ContentMaxLength = length;
    r.LengthCountType = 1;
    r.SupportImage = image;
}

}  // namespace KibMBRules
