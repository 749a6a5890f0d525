// The domains that are not built yet answer nil, which callers take as "not
// available". A domain that is built moves its getter into its own file.
#include "LannixRoot.h"

#define LANNIX_NIL_DOMAIN(Getter, Intf)   \
    void TLannix::Getter(Intf** result) { \
        *result = nullptr;                \
    }

LANNIX_NIL_DOMAIN(GetMicroBlog, ILannixMicroBlog)
LANNIX_NIL_DOMAIN(GetReserved2, IInterface)
LANNIX_NIL_DOMAIN(GetReserved8, IInterface)
LANNIX_NIL_DOMAIN(GetReserved13, IInterface)
LANNIX_NIL_DOMAIN(GetReserved15, IInterface)
