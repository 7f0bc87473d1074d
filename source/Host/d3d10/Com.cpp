/*
 * Answers interface queries with the object itself, adding a reference only when offers() agrees.
 */
#include "Host/d3d10/Com.h"

namespace d3d10 {

HRESULT IUnknown::QueryInterface(REFIID iid, void** out)
{
    if (!out)
        return E_POINTER;
    if (!offers(iid)) {
        *out = nullptr;
        return E_NOINTERFACE;
    }
    AddRef();
    *out = this;
    return S_OK;
}

} // namespace d3d10
