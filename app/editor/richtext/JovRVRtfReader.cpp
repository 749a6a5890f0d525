#include "JovRVRtfReader.h"

#include "JovRVEditor.h"

#include <QTextDocument>

namespace JovRVRtf {

bool Read(const QByteArray&, QTextDocument&) {
    return false;
}

bool InsertFile(TJovRVEditor&, const QString&) {
    return false;
}

}  // namespace JovRVRtf
