#pragma once
// The in-game scene's states. 7, 8 and 9 are unused: a scene in one of them
// only runs the frame's common tail.

enum GameTaskState : int {
    GAME_TASK_STATE_START = 0,
    GAME_TASK_STATE_MAP_SCRIPT = 1,
    GAME_TASK_STATE_PLAY = 2,
    GAME_TASK_STATE_MAP_LEAVE = 3,
    GAME_TASK_STATE_MAP_LOAD = 4,
    GAME_TASK_STATE_MAP_ENTER_SCRIPT = 5,
    GAME_TASK_STATE_MAP_ENTER = 6,
    GAME_TASK_STATE_PAUSE_MENU = 10,
    GAME_TASK_STATE_ITEM_MENU = 11,
    GAME_TASK_STATE_RETURN_HOME = 12,
    GAME_TASK_STATE_DIARY_MENU = 13,
    GAME_TASK_STATE_MAP_MENU = 14,
};
