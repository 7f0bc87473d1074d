#pragma once
// The sound manager interface: the pools of resources and players, the
// per-frame step and the whole-game operations on players.

#include "Core/File/CFileHandle.h"
#include "Core/File/RefPtr.h"
#include "Core/Types.h"

namespace Plum::Sound {

class CSndRes;
class CSndPlayer;

class CSndMgr {
public:
    virtual ~CSndMgr() = default;
    virtual void createFromHandle(RefPtr<CSndRes>& out, RefPtr<CFileHandle> handle, u32 unused) = 0;
    virtual void createFromFile(RefPtr<CSndRes>& out, const char* name, u32 unused) = 0;
    virtual void createFromRaw(RefPtr<CSndRes>& out, const u8* block) = 0;
    virtual void createFromText(RefPtr<CSndRes>& out, const char* text) = 0;
    virtual void update() = 0;
    virtual void freeRes(CSndRes* res) = 0;
    virtual void freePlayer(CSndPlayer* player) = 0;
    virtual bool keepRes(RefPtr<CSndRes> res) = 0;
    virtual void reservedOp(u32) = 0;
    virtual void pauseAll() = 0;
    virtual void resumeAll() = 0;
    virtual void stopAll() = 0;
    virtual bool isIdle() = 0;
    virtual void init() = 0;
    virtual CSndRes* allocRes() = 0;
    virtual CSndPlayer* allocPlayer(u32 list) = 0;
};

} // namespace Plum::Sound
