/*
 * Holds six constant blend set-ups as rows of codes, picked by index.
 */
#include "Graphics/BlendPreset.h"

const BlendPreset g_blendPresets[6] = {
    {15, 0, 0, 1, 1, 0, 0},
    {15, 1, 1, 4, 4, 5, 5},
    {15, 1, 1, 4, 1, 1, 1},
    {15, 3, 3, 4, 4, 1, 1},
    {15, 1, 1, 6, 4, 0, 5},
    {1, 1, 1, 0, 0, 1, 1},
};
