#include "framework/Text/TextExpansion.h"

#include "framework/Text/Utf8.h"

namespace {

// Pad placeholders name the first pad button whose mask matches the action's;
// each button guide has its own strings, buttons 12..15 share one.
constexpr u32 kPadButtonStrings[3][12] = {
    {19001, 19002, 19003, 19004, 19005, 19006, 19012, 19011, 19009, 19010, 19007, 19008},
    {19052, 19051, 19054, 19053, 19055, 19056, 19062, 19061, 19059, 19060, 19057, 19058},
    {19101, 19102, 19103, 19104, 19105, 19106, 19107, 19108, 19109, 19110, 19111, 19112},
};
constexpr u32 kOtherPadButtonString = 19090;

// The key lists of the direction placeholders 90..94 (actions Up, Left, Down,
// Right and the four light directions).
constexpr i32 kMoveKeys[] = {0, 1, 2, 3};
constexpr i32 kSideKeys[] = {1, 3};
constexpr i32 kUpDownKeys[] = {0, 2};
constexpr i32 kLightKeys[] = {18, 19, 20, 21};
constexpr size_t kKeyListBytes = 63;

// Flags whose count picks the progress string 80100 + count.
constexpr i32 kProgressFlagRanges[2][2] = {{20035, 20039}, {20125, 20129}};
constexpr u32 kProgressStringBase = 80100;

bool isDigit(char c) { return c >= '0' && c <= '9'; }

void appendString(std::string& out, const PlaceholderContext& ctx, u32 id)
{
    const char* s = ctx.string ? ctx.string(id) : nullptr;
    if (s)
        out += s;
}

std::string keyName(const PlaceholderContext& ctx, i32 action)
{
    const char* name = ctx.keyName ? ctx.keyName(ctx.keyBinding[action]) : nullptr;
    return name ? std::string(name) : std::string();
}

// False when the placeholder has no pad string (the "$" then stays).
bool appendPadButton(std::string& out, const PlaceholderContext& ctx, i32 action)
{
    const i32 b = ctx.padBinding[action];
    const u32 mask = (b >= 0 && b < kPlaceholderPadButtons) ? ctx.padMasks[b] : 0;
    i32 j = -1;
    for (i32 i = 0; i < kPlaceholderPadButtons; ++i)
        if (ctx.padMasks[i] == mask) {
            j = i;
            break;
        }
    if (j < 0 || ctx.buttonGuide > 2)
        return false;
    appendString(out, ctx, j < 12 ? kPadButtonStrings[ctx.buttonGuide][j] : kOtherPadButtonString);
    return true;
}

template <size_t N>
void appendKeyList(std::string& out, const PlaceholderContext& ctx, const i32 (&actions)[N])
{
    std::string list;
    for (size_t i = 0; i < N; ++i) {
        if (i > 0)
            list += ", ";
        list += keyName(ctx, actions[i]);
    }
    if (list.size() > kKeyListBytes)
        list.resize(kKeyListBytes);
    out += list;
}

void appendDirections(std::string& out, const PlaceholderContext& ctx, i32 n)
{
    if (!ctx.keyboardMode) {
        appendString(out, ctx, n <= 92 ? 19090 : (n == 93 ? 19092 : 19093));
        return;
    }
    switch (n) {
    case 90:
        appendKeyList(out, ctx, kMoveKeys);
        break;
    case 91:
        appendKeyList(out, ctx, kSideKeys);
        break;
    case 92:
        appendKeyList(out, ctx, kUpDownKeys);
        break;
    default:
        appendKeyList(out, ctx, kLightKeys);
        break;
    }
}

void appendProgress(std::string& out, const PlaceholderContext& ctx)
{
    u32 count = 0;
    for (const auto& range : kProgressFlagRanges)
        for (i32 f = range[0]; f <= range[1]; ++f)
            if (ctx.flag && ctx.flag(f))
                ++count;
    appendString(out, ctx, kProgressStringBase + count);
}

// Expands placeholder n; false when it stays as typed.
bool expandPlaceholder(std::string& out, const PlaceholderContext& ctx, i32 n)
{
    if (n >= 0 && n < kPlaceholderActions) {
        if (ctx.keyboardMode) {
            out += keyName(ctx, n);
            return true;
        }
        return appendPadButton(out, ctx, n);
    }
    if (n >= 90 && n <= 94) {
        appendDirections(out, ctx, n);
        return true;
    }
    if (n == 99) {
        appendProgress(out, ctx);
        return true;
    }
    return false;
}

} // namespace

std::string expandText(const char* text, const PlaceholderContext& ctx)
{
    std::string out;
    if (!text)
        return out;
    // Expanding goes a whole sequence past the line so the cut sees the last
    // character complete and can tell whether it still fits.
    for (const char* p = text; *p != '\0' && out.size() < kTextLineBytes + kMaxUtf8Bytes;) {
        const char c = *p;
        if (c == '@') {
            out += '"';
            ++p;
            continue;
        }
        // A placeholder needs both of its characters before the terminator.
        if (c == '$' && p[1] != '\0' && p[2] != '\0' && (isDigit(p[1]) || isDigit(p[2]))) {
            const i32 n = 10 * (p[1] - '0') + (p[2] - '0');
            if (expandPlaceholder(out, ctx, n)) {
                p += 3;
                continue;
            }
        }
        out += c;
        ++p;
    }
    out.resize(utf8CutLength(out.data(), out.size(), kTextLineBytes));
    return out;
}
