#include "JovTaskUtils.h"

#include <QUuid>

QString NewGuidText(bool stripDashes) {
    const QUuid id = QUuid::createUuid();
    return id.toString(stripDashes ? QUuid::Id128 : QUuid::WithoutBraces).toUpper();
}
