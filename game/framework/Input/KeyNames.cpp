/*
 * Turns a scan code into a short label by searching a fixed table, then copies the label into a
 * static buffer and returns a pointer to that buffer.
 */
#include "framework/Input/KeyNames.h"

#include <cstdio>
#include <cstring>

namespace {

struct KeyName {
    i32 code;
    const char* name;
};

// Labels are not unique: "." stands for 52 and 83, "/" for 53 and 181, so a label cannot be mapped
// back to one code.
constexpr KeyName kNames[] = {{1, "Esc"}, {2, "1"}, {3, "2"}, {4, "3"}, {5, "4"}, {6, "5"}, {7, "6"}, {8, "7"},
    {9, "8"}, {10, "9"}, {11, "0"}, {14, "BS"}, {15, "Tab"}, {16, "Q"}, {17, "W"}, {18, "E"}, {19, "R"}, {20, "T"},
    {21, "Y"}, {22, "U"}, {23, "I"}, {24, "O"}, {25, "P"}, {26, "["}, {27, "]"}, {28, "Enter"}, {29, "LCtrl"},
    {30, "A"}, {31, "S"}, {32, "D"}, {33, "F"}, {34, "G"}, {35, "H"}, {36, "J"}, {37, "K"}, {38, "L"}, {39, ";"},
    {42, "LShift"}, {43, "\\"}, {44, "Z"}, {45, "X"}, {46, "C"}, {47, "V"}, {48, "B"}, {49, "N"}, {50, "M"},
    {51, ","}, {52, "."}, {53, "/"}, {54, "RShift"}, {55, "*"}, {57, "Space"}, {59, "F1"}, {60, "F2"}, {61, "F3"},
    {62, "F4"}, {63, "F5"}, {64, "F6"}, {65, "F7"}, {66, "F8"}, {67, "F9"}, {68, "F10"}, {69, "NumLock"},
    {71, "Num7"}, {72, "Num8"}, {73, "Num9"}, {75, "Num4"}, {76, "Num5"}, {77, "Num6"}, {78, "+"}, {79, "Num1"},
    {80, "Num2"}, {81, "Num3"}, {82, "Num0"}, {83, "."}, {87, "F11"}, {88, "F12"}, {125, "\\"}, {144, "^"},
    {145, "@"}, {146, ":"}, {156, "NumEnter"}, {157, "RCtrl"}, {181, "/"}, {199, "Home"}, {200, "Up"},
    {201, "PgUp"}, {203, "Left"}, {205, "Right"}, {207, "End"}, {208, "Down"}, {209, "PgDn"}, {210, "Ins"},
    {211, "Del"}};

} // namespace

const char* getKeyName(i32 scanCode)
{
    static char buffer[16];
    std::memset(buffer, 0, sizeof(buffer));
    const char* name = "-";
    // The search does not rely on the table's order and has no early exit, so a code entered twice
    // would show its last label. Code 28 gives "Enter"; 12 has no entry and keeps "-".
    for (const KeyName& k : kNames)
        if (k.code == scanCode)
            name = k.name;
    std::snprintf(buffer, sizeof(buffer), "%s", name);
    return buffer;
}
