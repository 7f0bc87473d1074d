#pragma once

#include "Core/Types.h"

// One output found by the selection, in enumeration order.
struct OutputRecord {
    i32 adapterNumber = 0; // 1 for the first adapter
    i32 width = 0;
    i32 height = 0;
    i32 left = 0;
    i32 top = 0;
    i32 right = 0;
    i32 bottom = 0;
};
