#pragma once
// The refresh rate for a size, from an output's mode list: among the modes of
// exactly that size, the first whose whole-number rate is 60, else the one
// nearest to 60 (nearer than 60 away; the first of equals); 0/0 when the size
// exists only at rates 60 or more away, 60/1 when no mode has the size. Modes
// whose denominator is 0 name no rate and are skipped.

#include "Host/dxgi/DxgiTypes.h"

dxgi::DXGI_RATIONAL chooseRefreshRate(const dxgi::DXGI_MODE_DESC* modes, dxgi::UINT count, dxgi::UINT width,
                                      dxgi::UINT height);
