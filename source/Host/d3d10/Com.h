#pragma once
// The small part of the component object model that the device layer needs:
// reference-counted objects, interface ids and result codes.

#include "Host/win32/Types.h"

#include <atomic>

namespace d3d10 {

using win32::HRESULT;
using win32::UINT;
using ULONG = std::uint32_t;

constexpr HRESULT S_OK = 0;
constexpr HRESULT S_FALSE = 1;
constexpr HRESULT E_FAIL = static_cast<HRESULT>(0x80004005u);
constexpr HRESULT E_NOINTERFACE = static_cast<HRESULT>(0x80004002u);
constexpr HRESULT E_POINTER = static_cast<HRESULT>(0x80004003u);
constexpr HRESULT E_INVALIDARG = static_cast<HRESULT>(0x80070057u);
constexpr HRESULT E_OUTOFMEMORY = static_cast<HRESULT>(0x8007000Eu);

constexpr bool SUCCEEDED(HRESULT hr) { return hr >= 0; }
constexpr bool FAILED(HRESULT hr) { return hr < 0; }

// Interface ids: one per interface that QueryInterface, GetBuffer, GetParent or
// D3DReflect is asked for.
enum class IID : std::uint32_t {
    IUnknown,
    ID3D10Device,
    ID3D10Device1,
    ID3D10Texture2D,
    IDXGIDevice,
    IDXGIFactory,
    IDXGIAdapter,
    IDXGIOutput,
    ID3D10ShaderReflection,
    ID3D11ShaderReflection,
};
using REFIID = IID;

constexpr IID IID_IUnknown = IID::IUnknown;
constexpr IID IID_ID3D10Device = IID::ID3D10Device;
constexpr IID IID_ID3D10Device1 = IID::ID3D10Device1;
constexpr IID IID_ID3D10Texture2D = IID::ID3D10Texture2D;
constexpr IID IID_IDXGIDevice = IID::IDXGIDevice;
constexpr IID IID_IDXGIFactory = IID::IDXGIFactory;
constexpr IID IID_IDXGIAdapter = IID::IDXGIAdapter;
constexpr IID IID_IDXGIOutput = IID::IDXGIOutput;
constexpr IID IID_ID3D10ShaderReflection = IID::ID3D10ShaderReflection;
constexpr IID IID_ID3D11ShaderReflection = IID::ID3D11ShaderReflection;

// A counted object. A new object holds one reference for its creator; the
// last Release deletes it.
class IUnknown {
public:
    IUnknown() = default;
    IUnknown(const IUnknown&) = delete;
    IUnknown& operator=(const IUnknown&) = delete;

    ULONG AddRef() { return ++m_refs; }
    ULONG Release()
    {
        const ULONG left = --m_refs;
        if (left == 0)
            delete this;
        return left;
    }
    // Answers the object itself (with a reference) for the interfaces it offers.
    virtual HRESULT QueryInterface(REFIID iid, void** out);

protected:
    virtual ~IUnknown() = default;
    // Whether this object offers `iid` as itself; derived classes extend it.
    virtual bool offers(REFIID iid) const { return iid == IID_IUnknown; }

private:
    std::atomic<ULONG> m_refs{1};
};

// Releases and clears a held reference.
template <class T>
void safeRelease(T*& p)
{
    if (p) {
        p->Release();
        p = nullptr;
    }
}

} // namespace d3d10
