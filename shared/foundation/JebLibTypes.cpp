#include "JebLibTypes.h"

const uint8_t LanguageVariant = GetLanguageVariant();

void InitTaskActionRec(TVeyTaskActionRec& header) {
    header = TVeyTaskActionRec{};
}

void MarkTaskActionAborted(TVeyTaskActionRec& header) {
    header.Action = VeyActionAborted;
    SetAbortedStatus(header.Status);
}

void SetAbortedStatus(TVeyExecutionStatusRec& status) {
    status.Success = false;
    status.ErrorCode = VeyErrorCodeAborted;
    status.ErrorClass = QString::fromLatin1(VeyAbortErrorClass);
}

void FillEndPointArray(int32_t port, bool ssl, const QString& path, TVeyEndPointArray& endPoints) {
    for (int i = 0; i < VeyEndPointCount; ++i) {
        endPoints[i].Path = path;
        endPoints[i].Port = port;
        endPoints[i].SSL = ssl;
        endPoints[i].Kind = static_cast<uint8_t>(i + 1);
    }
}

bool IsChineseVariant() {
    return false;
}
