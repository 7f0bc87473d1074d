/*
 * Holds the named numbers that scripts use and loads them into the script host's constant list.
 * The table is fixed at compile time; registerScriptConstants walks it once, adjusts VW_SCRIPT_VAL
 * to the frame rate and closes the list with a null-named entry. A value has meaning only within
 * its own group: 0 is a task, a character type, a pad button and a font at once. VW_INPUT_OK to
 * VW_INPUT_MESSAGE (0 to 16) are positions in kScriptInputActions in PadFunctions.cpp, so the two
 * tables have to change together.
 */
#include "script_api/ScriptConstants.h"

#include "framework/Script/CScriptHost.h"
#include "script_api/ScriptArgs.h"

#include <cstring>

namespace {

// In registration order, which is not always the order of the values.
constexpr ScriptConstantEntry kScriptConstants[] = {
    // task numbers
    {"VW_TASK_TITLE", 0},
    {"VW_TASK_GAME", 1},
    // character types
    {"VW_CHARACTER_TYPE_PLAYER", 0},
    {"VW_CHARACTER_TYPE_ENEMY", 1},
    {"VW_CHARACTER_TYPE_ITEM", 2},
    {"VW_CHARACTER_TYPE_GIMMICK", 3},
    {"VW_CHARACTER_TYPE_DEMO", 4},
    {"VW_CHARACTER_TYPE_EFFECT", 5},
    {"VW_CHARACTER_TYPE_EVENT", 6},
    {"VW_CHARACTER_TYPE_ITEMICON", 7},
    // character states
    {"VW_CHARACTER_STATE_ACTIVE", 2},
    {"VW_CHARACTER_STATE_DEATH", 3},
    // discovery states
    {"VW_CHARACTER_DISCOVERY_STATE_NONE", 0},
    {"VW_CHARACTER_DISCOVERY_STATE_FOUND", 1},
    {"VW_CHARACTER_DISCOVERY_STATE_LOST", 2},
    // speed types
    {"VW_CHARACTER_SPEED_TYPE_A", 0},
    {"VW_CHARACTER_SPEED_TYPE_B", 1},
    {"VW_CHARACTER_SPEED_TYPE_C", 2},
    // lift types
    {"VW_CHARACTER_LIFTED_TYPE_PUSH", 0},
    {"VW_CHARACTER_LIFTED_TYPE_HOLD", 1},
    {"VW_CHARACTER_LIFTED_TYPE_HOLD_HAND", 2},
    {"VW_CHARACTER_LIFTED_TYPE_PULL", 3},
    // pad buttons
    {"VW_PAD_CIRCLE", 0},
    {"VW_PAD_CROSS", 1},
    {"VW_PAD_SQUARE", 2},
    {"VW_PAD_TRIANGLE", 3},
    {"VW_PAD_UP", 4},
    {"VW_PAD_DOWN", 5},
    {"VW_PAD_LEFT", 6},
    {"VW_PAD_RIGHT", 7},
    {"VW_PAD_L1", 8},
    {"VW_PAD_R1", 9},
    {"VW_PAD_START", 10},
    {"VW_PAD_SELECT", 11},
    // left-stick directions
    {"VW_KEY_UP_STICK", 12},
    {"VW_KEY_DOWN_STICK", 13},
    {"VW_KEY_LEFT_STICK", 14},
    {"VW_KEY_RIGHT_STICK", 15},
    // game flags
    {"VW_GAMEFLAG_TUTORIAL", 1},
    {"VW_GAMEFLAG_TUTORIAL_DASH_LOCKED", 2},
    {"VW_GAMEFLAG_TUTORIAL_PARALLEL_LOCKED", 3},
    {"VW_GAMEFLAG_TUTORIAL_RESTART_SAVED", 4},
    {"VW_GAMEFLAG_FLAG_SYSTEM_PAUSE_LOCKED", 5},
    {"VW_GAMEFLAG_SYSTEM_PHONE_RELEASE", 6},
    {"VW_GAMEFLAG_SYSTEM_LIGHT_ONOFF_LOCKED", 7},
    {"VW_GAMEFLAG_SYSTEM_ITEM_USE_LOCKED", 9},
    {"VW_GAMEFLAG_DYING_MOTION", 10},
    {"VW_GAMEFLAG_HOLD", 11},
    // flag ranges
    {"VW_GAMEFLAG_ITEM", 23000},
    {"VW_GAMEFLAG_DIARY", 24000},
    {"VW_GAMEFLAG_JIZO", 24100},
    // item numbers
    {"VW_ITEM_NO_STONE", 3001},
    {"VW_ITEM_NO_10_YEN", 3002},
    {"VW_ITEM_NO_SOLT", 3003},
    {"VW_ITEM_NO_DOLL", 3004},
    {"VW_ITEM_NO_PET_FOOD", 3005},
    {"VW_ITEM_NO_PAPER_PLANE", 3006},
    {"VW_ITEM_NO_FIRE_FLY", 3007},
    {"VW_ITEM_NO_GARBAGE_BAG", 3008},
    // item attributes
    {"VW_ITEM_ATTRIBUTE_CONSUME", 0},
    {"VW_ITEM_ATTRIBUTE_KEY", 1},
    {"VW_ITEM_ATTRIBUTE_COLLECTION", 2},
    // text position
    {"VW_TEXT_DISP_Y", -9999},
    // fonts
    {"VW_FONT_NORMAL", 0},
    {"VW_FONT_GIRL", 1},
    // temp variables
    {"VW_INVALID_TEMP_VARIABLE", -99999999},
    // achievements
    {"VW_TROPHY_STAGE_0_CLEAR", 0},
    {"VW_TROPHY_STAGE_1_CLEAR", 1},
    {"VW_TROPHY_STAGE_2_CLEAR", 2},
    {"VW_TROPHY_STAGE_3_CLEAR", 3},
    {"VW_TROPHY_STAGE_4_CLEAR", 4},
    {"VW_TROPHY_STAGE_5_CLEAR", 5},
    {"VW_TROPHY_STAGE_6_CLEAR", 6},
    {"VW_TROPHY_STAGE_7_CLEAR", 7},
    {"VW_TROPHY_STAGE_8_CLEAR", 8},
    {"VW_TROPHY_STAGE_9_CLEAR", 9},
    {"VW_TROPHY_LAST_BOSS_HALF_CLEAR", 10},
    {"VW_TROPHY_STAGE_10_CLEAR", 11},
    {"VW_TROPHY_THROW_PAPER", 12},
    {"VW_TROPHY_EXORCISE", 13},
    {"VW_TROPHY_GET_TROPHY", 14},
    {"VW_TROPHY_REFUGE", 15},
    {"VW_TROPHY_OFFERING", 16},
    {"VW_TROPHY_KICK_CAN", 17},
    {"VW_TROPHY_PLASTIC_BAG", 18},
    {"VW_TROPHY_CAT_PATTING", 19},
    {"VW_TROPHY_TAKING_DOG", 20},
    {"VW_TROPHY_GET_TRANSPARENT_OBJECT", 21},
    {"VW_TROPHY_DEATH_FEW", 22},
    {"VW_TROPHY_DEATH_MANY", 23},
    {"VW_TROPHY_DEATH_VERY_MANY", 24},
    {"VW_TROPHY_READ_ALL_BOARD", 25},
    {"VW_TROPHY_GET_ALL_TALISMAN", 26},
    {"VW_TROPHY_COMPLETE_HOUSE", 27},
    {"VW_TROPHY_COMPLETE_PUZZLE", 28},
    {"VW_TROPHY_COMPLETE_USE", 29},
    {"VW_TROPHY_COMPLETE_COLLECTION", 30},
    {"VW_TROPHY_WALKING", 31},
    {"VW_TROPHY_APPEAR_GHOST_CROW", 32},
    // frame rate
    {"VW_SCRIPT_FPS", 30},
    {"VW_SCRIPT_VAL", 1},
    {"VW_FPS_RATE", 2},
    // common array indices
    {"VW_COMMON_ARRAY_INDEX_MOVE_SE", 11},
    {"VW_COMMON_ARRAY_INDEX_LOOPFLAME", 12},
    {"VW_COMMON_ARRAY_INDEX_NOWFLAME", 13},
    {"VW_COMMON_ARRAY_INDEX_ATK_SE", 14},
    {"VW_COMMON_ARRAY_INDEX_DEAD_SE", 15},
    {"VW_COMMON_ARRAY_INDEX_WAIT_SE", 16},
    {"VW_COMMON_ARRAY_INDEX_WAIT_LOOPFLAME", 35},
    {"VW_COMMON_ARRAY_INDEX_WAIT_NOWFLAME", 36},
    {"VW_COMMON_ARRAY_INDEX_INIT_X", 17},
    {"VW_COMMON_ARRAY_INDEX_INIT_Y", 18},
    {"VW_COMMON_ARRAY_INDEX_MOVEABOUT", 19},
    {"VW_COMMON_ARRAY_INDEX_NEXTMOVE_X", 20},
    {"VW_COMMON_ARRAY_INDEX_NEXTMOVE_Y", 21},
    {"VW_COMMON_ARRAY_INDEX_NEXTMOVE_UPDATE_FLAG", 22},
    {"VW_COMMON_ARRAY_INDEX_ATTACK_START_FRAME", 23},
    {"VW_COMMON_ARRAY_INDEX_ATTACK_END_FRAME", 24},
    {"VW_COMMON_ARRAY_INDEX_CHARGE_START_FRAME", 25},
    {"VW_COMMON_ARRAY_INDEX_CHARGE_END_FRAME", 26},
    {"VW_COMMON_ARRAY_INDEX_RECOVERY_START_FRAME", 27},
    {"VW_COMMON_ARRAY_INDEX_RECOVERY_END_FRAME", 28},
    // charge types
    {"VW_CHARACTER_CHARGE_TYPE_A", 0},
    {"VW_CHARACTER_CHARGE_TYPE_B", 1},
    {"VW_CHARACTER_CHARGE_TYPE_C", 2},
    // recovery types
    {"VW_CHARACTER_RECOVERY_TYPE_A", 0},
    {"VW_CHARACTER_RECOVERY_TYPE_B", 1},
    {"VW_CHARACTER_RECOVERY_TYPE_C", 2},
    // more common array indices
    {"VW_COMMON_ARRAY_INDEX_SPEED_RATE", 37},
    {"VW_COMMON_ARRAY_INDEX_VOLUME", 38},
    // boss switches
    {"VW_FLAG_BOSS3_SWITCH_1", 610},
    {"VW_FLAG_BOSS3_SWITCH_2", 611},
    {"VW_FLAG_BOSS3_SWITCH_3", 612},
    {"VW_FLAG_BOSS3_SWITCH_4", 613},
    // map shake
    {"VW_MAP_SHAKE_HORIZON", 0},
    {"VW_MAP_SHAKE_VERTICAL", 1},
    {"VW_MAP_SHAKE_ATT_OFF", 0},
    {"VW_MAP_SHAKE_ATT_ON", 1},
    // talismans
    {"VW_TALISMAN_RIBBON", 0},
    {"VW_TALISMAN_NAE", 1},
    {"VW_TALISMAN_HAND", 2},
    {"VW_TALISMAN_MAGATAMA", 3},
    {"VW_TALISMAN_DIARY", 4},
    {"VW_TALISMAN_EMBLEM", 5},
    {"VW_TALISMAN_NAMAZU", 6},
    {"VW_TALISMAN_DOG", 7},
    {"VW_TALISMAN_MUKADE", 8},
    {"VW_TALISMAN_FLOWER", 9},
    // system sounds
    {"VW_SYSTEM_SE_OK_SUB", 10},
    {"VW_SYSTEM_SE_OK_MAIN", 11},
    {"VW_SYSTEM_SE_SELECT", 12},
    {"VW_SYSTEM_SE_CHANCEL", 13},
    {"VW_SYSTEM_SE_ERROR", 14},
    // input numbers
    {"VW_INPUT_OK", 0},
    {"VW_INPUT_CANCEL", 1},
    {"VW_INPUT_CHECK", 2},
    {"VW_INPUT_DASH", 3},
    {"VW_INPUT_PARALLEL", 4},
    {"VW_INPUT_OPEN_ITEM", 5},
    {"VW_INPUT_USE_ITEM", 6},
    {"VW_INPUT_LIGHT", 7},
    {"VW_INPUT_PAUSE", 8},
    {"VW_INPUT_UP", 9},
    {"VW_INPUT_DOWN", 10},
    {"VW_INPUT_LEFT", 11},
    {"VW_INPUT_RIGHT", 12},
    {"VW_INPUT_SKIP", 13},
    {"VW_INPUT_ITEM_L", 14},
    {"VW_INPUT_ITEM_R", 15},
    {"VW_INPUT_MESSAGE", 16},
};

} // namespace

// The script host has to exist and the frame rate has to be set before this is called, because the
// rate is read once, during the loop. A later change of the rate does not reach the list until
// this runs again. VW_SCRIPT_VAL is the only constant that is scaled: VW_SCRIPT_FPS stays 30, the
// same base rate that scriptFrames divides by, and VW_FPS_RATE stays 2 at any frame rate.
void registerScriptConstants()
{
    // Without a host the constants are dropped, not kept for later, so a host made afterwards
    // needs a new call.
    if (!g_scriptHost)
        return;
    // A reference, not a copy: the clearing and the appending below work on the host's own list.
    std::vector<ScriptConstantEntry>& list = g_scriptHost->constantList();
    // Makes a repeated call replace the constants. Without it a second set would follow the first
    // set's terminating entry, where a reader that stops at the null name would not find it, and
    // the old VW_SCRIPT_VAL would still come first.
    list.clear();
    // Each entry is taken by value because the table is constant and VW_SCRIPT_VAL is changed
    // before it is added. The scaling therefore starts from the table's 1 on every call and does
    // not build up: at 60 frames per second it gives 2 each time, at 30 it gives 1, and at a rate
    // below 30 it truncates to 0.
    for (ScriptConstantEntry entry : kScriptConstants) {
        // The one value that follows the frame rate: script frames per game
        // frame, as the frame rate stands while the manager is made.
        if (std::strcmp(entry.name, "VW_SCRIPT_VAL") == 0)
            entry.value = scriptFrames(entry.value);
        // The target list is passed explicitly; appendScriptFunctions uses the same host method
        // with the function list instead. Adding in table order keeps the groups together as they
        // are written above.
        g_scriptHost->addFunction(list, entry);
    }
    // Has to come after the loop, as it marks the end of the list. It cannot simply be the last
    // row of kScriptConstants, because the loop hands each name to strcmp, which must not be given
    // a null pointer. The null name is what sets it apart; negative values also occur among real
    // constants, such as VW_TEXT_DISP_Y.
    g_scriptHost->addFunction(list, {nullptr, -1});
}
