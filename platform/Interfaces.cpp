#include "Interfaces.h"

#include "Exception.h"

void RaiseInterfaceCastError() {
    throw EIntfCastError(QStringLiteral("Interface not supported"));
}
