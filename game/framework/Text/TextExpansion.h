#pragma once
// The copy of a text into a window line: "@" becomes a double quote, the "$NN"
// placeholders become key names, pad button strings, direction key lists or a
// progress string, and the result is cut to the line's 255 bytes on a
// character boundary.

#include "framework/Text/PlaceholderContext.h"

#include <string>

inline constexpr size_t kTextLineBytes = 255;
inline constexpr size_t kMaxUtf8Bytes = 4;

std::string expandText(const char* text, const PlaceholderContext& ctx);
