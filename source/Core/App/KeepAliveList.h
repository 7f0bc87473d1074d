#pragma once

#include "Core/App/CKeepAliveBase.h"

#include <vector>

using KeepAliveList = std::vector<CKeepAliveBase*>;

// Created by platformInit with 128 entries reserved, deleted by platformShutdown.
extern KeepAliveList* g_keepAliveList;

// Ticks every entry from the front; an entry that returns false is removed
// and the ones behind it keep their order.
void tickKeepAliveList();
