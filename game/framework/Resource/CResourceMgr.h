#pragma once
// Loads the game's file-backed resources by name, asynchronously, and keeps
// them while referenced. Each frame's resource step opens new requests
// through the file manager (a loose file under "gamedata/" or an entry of the
// memory pack in the resource's slot), hands finished reads to onLoaded,
// queues .lzs streams to the "resource_manager" decode thread, and deletes
// resources three updates after their last reference went.
//
// Main thread: find, request, update, updateCompressed and every reference
// change. Lock order: the list mutex, then the work mutex.

#include "Core/Thread/CMutex.h"
#include "Core/Types.h"

#include <atomic>
#include <list>
#include <memory>

class CResourceFile;
class CSemaphore;
class CThread;

class CResourceMgr {
public:
    CResourceMgr();
    // Stops and joins the decode thread, then deletes the resources still
    // registered (without onReleased: the services those use may be gone).
    ~CResourceMgr();
    CResourceMgr(const CResourceMgr&) = delete;
    CResourceMgr& operator=(const CResourceMgr&) = delete;

    // The first registered resource of that exact name (all 32 bytes) with
    // references left; one whose count fell to 0 is invisible.
    CResourceFile* find(const char* name);

    // False for a null object, or when a live resource of the name took the
    // reference instead (the object stays the caller's). Otherwise the object
    // is registered with one reference and requested; a name of 32 characters
    // or more registers it already failed.
    bool request(const char* name, CResourceFile* resource);

    // The per-frame step: count idle resources, open, hand over, queue, purge.
    void update();
    // Only the open, queue and hand-over steps, only for compressed
    // resources: lets animations arrive while the caller waits in a loop.
    void updateCompressed();
    // True while a stream waits for the decode thread or is being decoded.
    bool decodesPending();

private:
    static unsigned threadEntry(void* self);
    void threadMain();
    void loadingPass(bool compressedOnly);
    void open(CResourceFile* r);
    void handOver(CResourceFile* r);
    void decode(CResourceFile* r);
    void fail(CResourceFile* r, const char* why, const char* folder = "");

    std::unique_ptr<CThread> m_thread;
    std::unique_ptr<CSemaphore> m_workCount;
    std::unique_ptr<CMutex> m_workMutex;
    CMutex m_listMutex{"LW_NO_NAME"};
    std::atomic<u8> m_stop{0};
    std::list<CResourceFile*> m_resources;
    std::list<CResourceFile*> m_workList;
};

extern CResourceMgr* g_resourceMgr;
