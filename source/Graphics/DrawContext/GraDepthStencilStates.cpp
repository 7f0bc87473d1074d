/*
 * Turns packed depth and stencil bits into device state objects and keeps them in a map for reuse.
 * depthStencilStateFor() builds a key, looks it up, and on a miss has describe() fill the
 * description for the device. The map owns the reference that creation returns, so callers get a
 * borrowed pointer that lasts until the device changes or the states are released.
 */
#include "Graphics/DrawContext/GraDepthStencilStates.h"

#include "Graphics/DrawContext/RenderStateBits.h"
#include "Host/d3d10/D3D10Device.h"

#include <unordered_map>

using namespace d3d10;

namespace {

struct StateSet {
    ID3D10Device* device = nullptr;
    std::unordered_map<u64, ID3D10DepthStencilState*> states;

    void clear()
    {
        for (auto& [key, state] : states)
            state->Release();
        states.clear();
    }
};

StateSet& stateSet()
{
    // Lives to the end of the process, like the device's other state tables.
    static StateSet* set = new StateSet;
    return *set;
}

D3D10_DEPTH_STENCIL_DESC describe(const RenderStateBits& s)
{
    // Direct3D numbers these codes from 1, so keep (0) becomes 1 and always (7) becomes 8. Indices
    // above 7 are replaced first, as the device has no code for them.
    auto op = [](u32 index) { return D3D10_STENCIL_OP(RenderStateBits::operation(index) + 1); };
    auto compare = [](u32 index) { return D3D10_COMPARISON_FUNC(RenderStateBits::comparison(index) + 1); };
    D3D10_DEPTH_STENCIL_DESC d{};
    // Both tests stay on. An "always" comparison without writes has the same effect as a disabled
    // test.
    d.DepthEnable = win32::TRUE;
    d.DepthWriteMask = s.depthWrite() ? D3D10_DEPTH_WRITE_MASK_ALL : D3D10_DEPTH_WRITE_MASK_ZERO;
    d.DepthFunc = compare(s.depthFunc());
    d.StencilEnable = win32::TRUE;
    d.StencilReadMask = u8(s.stencilReadMask());
    d.StencilWriteMask = u8(s.stencilWriteMask());
    d.FrontFace = {op(s.stencilFailOp()), op(s.stencilDepthFailOp()), op(s.stencilPassOp()), compare(s.stencilFunc())};
    // Back faces pass the stencil test and leave its contents alone, whatever the bits say.
    d.BackFace = {D3D10_STENCIL_OP_KEEP, D3D10_STENCIL_OP_KEEP, D3D10_STENCIL_OP_KEEP, D3D10_COMPARISON_ALWAYS};
    return d;
}

} // namespace

ID3D10DepthStencilState* depthStencilStateFor(ID3D10Device* device, const RenderStateBits& bits)
{
    if (!device)
        return nullptr;
    StateSet& set = stateSet();
    if (set.device != device) {
        set.clear();
        set.device = device;
    }
    // Word B fills the low half, the depth comparison bits 32-35 and the write flag bit 36: "less"
    // with writes on gives 0x11 in the high half. The stencil reference stays out, so draws that
    // differ only in it share a state.
    const u64 key = (u64(bits.depthWrite() != 0) << 36) | (u64(bits.depthFunc()) << 32) | bits.b;
    if (auto it = set.states.find(key); it != set.states.end())
        return it->second;
    const D3D10_DEPTH_STENCIL_DESC d = describe(bits);
    ID3D10DepthStencilState* state = nullptr;
    // A refusal is not stored, so the next request for the same bits tries again.
    if (FAILED(device->CreateDepthStencilState(&d, &state)))
        return nullptr;
    set.states.emplace(key, state);
    return state;
}

void releaseDepthStencilStates()
{
    StateSet& set = stateSet();
    set.clear();
    set.device = nullptr;
}
