#pragma once
// The base of the display interface's objects: each may know the object that
// made it (its parent), which GetParent hands out by interface id.

#include "Host/d3d10/Com.h"
#include "Host/dxgi/DxgiTypes.h"

namespace dxgi {

using d3d10::IID;
using d3d10::IUnknown;
using d3d10::REFIID;

class IDXGIObject : public IUnknown {
public:
    HRESULT GetParent(REFIID iid, void** out);

protected:
    explicit IDXGIObject(IUnknown* parent);
    ~IDXGIObject() override;
    IUnknown* parent() const { return m_parent; }

private:
    IUnknown* m_parent;
};

} // namespace dxgi
