#pragma once
// Depth-stencil states by the packed bits they are made from, kept for the
// device they were made on (a new device starts an empty set).

namespace d3d10 {
class ID3D10Device;
class ID3D10DepthStencilState;
} // namespace d3d10
struct RenderStateBits;

// The state for the depth and stencil fields of `bits` (stencil reference
// aside, which is given when binding); null when the device refused it.
d3d10::ID3D10DepthStencilState* depthStencilStateFor(d3d10::ID3D10Device* device, const RenderStateBits& bits);

// Drops every kept state, so that nothing holds their device any longer.
void releaseDepthStencilStates();
