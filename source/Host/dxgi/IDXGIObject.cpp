/*
 * Ties each child to its parent by holding a reference from constructor to destructor, so a parent
 * outlives its children.
 */
#include "Host/dxgi/IDXGIObject.h"

#include "Host/d3d10/GfxFaults.h"

namespace dxgi {

IDXGIObject::IDXGIObject(IUnknown* parent) : m_parent(parent)
{
    if (m_parent)
        m_parent->AddRef();
}

IDXGIObject::~IDXGIObject()
{
    if (m_parent)
        m_parent->Release();
}

HRESULT IDXGIObject::GetParent(REFIID iid, void** out)
{
    if (!out)
        return d3d10::E_POINTER;
    *out = nullptr;
    // The injected failure is tested before the parent check, so it also shows on an object
    // without a parent.
    if (iid == IID::IDXGIFactory) {
        if (const HRESULT hr = host::gfx::injectedFailure(host::test::GfxCall::GetFactory))
            return hr;
    }
    if (!m_parent)
        return d3d10::E_NOINTERFACE;
    return m_parent->QueryInterface(iid, out);
}

} // namespace dxgi
