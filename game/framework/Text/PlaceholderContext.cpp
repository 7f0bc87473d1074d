/*
 * Takes a snapshot of the input settings and adds function pointers for key names, strings and
 * flags. Bindings stay as they were at the call, while the functions are asked anew at each use.
 */
#include "framework/Text/PlaceholderContext.h"

#include "framework/Data/StringLists.h"
#include "framework/GameData/CGameData.h"
#include "framework/Input/CInputConfig.h"
#include "framework/Input/KeyNames.h"

#include <algorithm>

// The copies below run to the end of the source arrays, so the context's arrays must be as large.
static_assert(kPlaceholderActions == kActionCount);
static_assert(kPlaceholderPadButtons == CInputConfig::kPadButtons);

namespace {

bool gameFlag(i32 number) { return g_gameData && g_gameData->flags && g_gameData->flags->get(number) != 0; }

} // namespace

PlaceholderContext currentPlaceholderContext()
{
    const CInputConfig& input = getInputConfig();
    PlaceholderContext ctx;
    ctx.keyboardMode = input.keyboardMode;
    ctx.buttonGuide = input.buttonGuide;
    std::copy(std::begin(input.keyBinding), std::end(input.keyBinding), ctx.keyBinding);
    std::copy(std::begin(input.padBinding), std::end(input.padBinding), ctx.padBinding);
    std::copy(std::begin(input.padMasks), std::end(input.padMasks), ctx.padMasks);
    ctx.keyName = &getKeyName;
    ctx.string = &getString;
    ctx.flag = &gameFlag;
    return ctx;
}
