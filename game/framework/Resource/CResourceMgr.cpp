#include "framework/Resource/CResourceMgr.h"

#include "Core/File/CFileHandle.h"
#include "Core/File/FileMgr.h"
#include "Core/File/SafeFileName.h"
#include "Core/Pack/CMemPack.h"
#include "Core/Memory/juniper/base/jnLog.h"
#include "Core/Memory/juniper/jnMemory.h"
#include "Core/Thread/CSemaphore.h"
#include "Core/Thread/CThread.h"
#include "framework/Resource/CResourceFile.h"
#include "framework/Resource/Lzs.h"

#include <cstdio>
#include <cstring>
#include <string>

CResourceMgr* g_resourceMgr = nullptr;

namespace {

constexpr u32 kThreadStack = 131072;
constexpr i32 kIdleUpdatesBeforePurge = 3;
constexpr u32 kMaxOutstandingDecodes = 256;
constexpr const char* kLooseFolder = "gamedata/";

// Names are compared over all 32 bytes, zero-padded; longer names never match.
bool nameFits(const char* name) { return name && std::strlen(name) < CResourceFile::kNameSize; }

bool sameName(const char name[CResourceFile::kNameSize], const char* other)
{
    char padded[CResourceFile::kNameSize] = {};
    std::memcpy(padded, other, std::strlen(other));
    return std::memcmp(name, padded, CResourceFile::kNameSize) == 0;
}

} // namespace

CResourceMgr::CResourceMgr()
    : m_workCount(std::make_unique<CSemaphore>(0, i32(kMaxOutstandingDecodes), "SEMA_NO_NAME")),
      m_workMutex(std::make_unique<CMutex>("LW_NO_NAME"))
{
    m_thread = std::make_unique<CThread>(&CResourceMgr::threadEntry, this, kThreadStack, true, "resource_manager");
}

CResourceMgr::~CResourceMgr()
{
    m_stop = 1;
    m_workCount->post();
    if (m_thread->started())
        m_thread->join();
    m_thread.reset();
    m_workList.clear();
    // Whatever is still registered goes with the manager; nothing else would
    // ever free it.
    for (CResourceFile* r : m_resources)
        delete r;
    m_resources.clear();
}

CResourceFile* CResourceMgr::find(const char* name)
{
    if (!nameFits(name) || name[0] == '\0')
        return nullptr;
    CMutexLock lock(m_listMutex);
    for (CResourceFile* r : m_resources)
        if (r->refs > 0 && sameName(r->name, name))
            return r;
    return nullptr;
}

bool CResourceMgr::request(const char* name, CResourceFile* resource)
{
    if (!resource)
        return false;
    if (CResourceFile* live = find(name)) {
        live->refs += 1;
        return false;
    }
    CMutexLock lock(m_listMutex);
    std::memset(resource->name, 0, sizeof resource->name);
    resource->refs = 1;
    m_resources.push_back(resource);
    if (!nameFits(name) || name[0] == '\0') {
        // Registered anyway, so the caller's reference bookkeeping holds; the
        // empty name keeps it from ever being found.
        fail(resource, name ? (std::string("name too long: ") + name).c_str() : "no name");
        return true;
    }
    std::memcpy(resource->name, name, std::strlen(name));
    resource->state = kResourceRequested;
    return true;
}

void CResourceMgr::update()
{
    CMutexLock lock(m_listMutex);

    bool purgeDue = false;
    for (CResourceFile* r : m_resources) {
        if (r->refs < 1 && r->state != kResourceQueued) {
            r->idleFrames += 1;
            if (r->idleFrames >= kIdleUpdatesBeforePurge)
                purgeDue = true;
        }
    }

    loadingPass(false);

    if (!purgeDue)
        return;
    for (auto it = m_resources.begin(); it != m_resources.end();) {
        CResourceFile* r = *it;
        // A queued resource belongs to the decode thread until it is decoded.
        if (r->idleFrames >= kIdleUpdatesBeforePurge && r->state != kResourceQueued) {
            it = m_resources.erase(it);
            r->onReleased();
            delete r;
        } else {
            ++it;
        }
    }
}

void CResourceMgr::updateCompressed()
{
    CMutexLock lock(m_listMutex);
    loadingPass(true);
}

bool CResourceMgr::decodesPending()
{
    CMutexLock lock(m_listMutex);
    for (const CResourceFile* r : m_resources)
        if (r->state == kResourceQueued)
            return true;
    return false;
}

void CResourceMgr::loadingPass(bool compressedOnly)
{
    // onLoaded may request more resources; they are appended and reached in
    // this same pass (list iterators survive appends).
    for (auto it = m_resources.begin(); it != m_resources.end(); ++it) {
        CResourceFile* r = *it;
        if (compressedOnly && !r->compressed)
            continue;
        switch (r->state.load()) {
        case kResourceRequested:
            // One whose references all went before it was opened is never
            // opened; one whose count fell to 0 and rose again before its
            // purge is opened, or it would wait in this state for ever.
            if (r->refs > 0 && r->idleFrames < kIdleUpdatesBeforePurge)
                open(r);
            break;
        case kResourceReading:
            if (r->loaded || !r->file || r->file->isBusy())
                break;
            if (r->file->getResult() < 0) {
                fail(r, "cannot read");
            } else if (r->compressed) {
                r->size = r->file->size;
                r->data = r->file->data;
                CMutexLock work(*m_workMutex);
                r->state = kResourceQueued;
                m_workList.push_back(r);
                // A post past the maximum is dropped; harmless, since the
                // thread decodes every queued resource whenever it wakes.
                m_workCount->post();
            } else {
                r->size = r->file->size;
                r->data = r->file->data;
                handOver(r);
            }
            break;
        case kResourceDecompressed:
            handOver(r);
            break;
        default:
            break;
        }
    }
}

void CResourceMgr::open(CResourceFile* r)
{
    RefPtr<CFileHandle> handle;
    if (!g_fileMgr) {
        fail(r, "no file manager for");
        return;
    }
    if (r->archiveIndex < 0) {
        // A name from data becomes a path: it must stay under the data folder.
        if (!isSafeFileName(r->name, CResourceFile::kNameSize - 1)) {
            fail(r, "name leaves the data folder");
            return;
        }
        char path[256];
        std::snprintf(path, sizeof path, "%s%s", kLooseFolder, r->name);
        g_fileMgr->open(handle, path, 1, 1, 0, 2);
        if (handle && !handle->readAll(0, true, nullptr, nullptr, nullptr))
            handle.reset();
        if (!handle) {
            fail(r, "cannot open", kLooseFolder);
            return;
        }
    } else {
        g_fileMgr->openInPacks(handle, r->name, false, r->archiveIndex);
        if (!handle) {
            fail(r, (std::string("not in memory pack ") + std::to_string(r->archiveIndex) + ":").c_str());
            return;
        }
        // A handle over pack memory leaves its size to whoever opened it.
        CMemPack* pack = g_fileMgr->packAt(u32(r->archiveIndex));
        handle->size = pack ? pack->sizeByName(r->name) : 0;
    }
    r->file = handle;
    r->state = kResourceReading;
}

void CResourceMgr::handOver(CResourceFile* r)
{
    r->loaded = 1;
    r->m_loadRefused = 0;
    const u8* handed = r->data;
    r->onLoaded(r->data, r->size, r->name, r->file);
    if (r->m_loadRefused) {
        fail(r, "content refused:");
        return;
    }
    if (r->dropFile) {
        // Bytes that lived in the file go with it; a class that kept a copy
        // points `data` at the copy instead.
        if (!r->compressed && r->data == handed)
            r->data = nullptr;
        r->file.reset();
    }
    r->state = kResourceReady;
}

void CResourceMgr::fail(CResourceFile* r, const char* why, const char* folder)
{
    // A queued resource was never handed over, so the decode thread never
    // writes the flag that users poll.
    if (r->loaded)
        r->loaded = 0;
    r->state = kResourceFailed;
    std::string line = std::string("resource ") + why;
    if (r->name[0])
        line += std::string(" ") + folder + r->name;
    JN_LOG(2, line);
}

unsigned CResourceMgr::threadEntry(void* self)
{
    static_cast<CResourceMgr*>(self)->threadMain();
    return 0;
}

void CResourceMgr::threadMain()
{
    while (!m_stop) {
        m_workCount->wait();
        if (m_stop)
            return;
        {
            CMutexLock work(*m_workMutex);
            m_workList.clear();
        }
        // Every queued resource, in list order, not just one per count: posts
        // beyond the semaphore's maximum are lost.
        for (;;) {
            CResourceFile* next = nullptr;
            {
                CMutexLock list(m_listMutex);
                for (CResourceFile* r : m_resources) {
                    if (r->state == kResourceQueued) {
                        next = r;
                        break;
                    }
                }
            }
            if (!next || m_stop)
                break;
            decode(next);
        }
    }
}

void CResourceMgr::decode(CResourceFile* r)
{
    // No lock while decoding: the main thread leaves queued resources alone.
    u32 unpacked = 0;
    u8* buffer = lzsDecodeFile(r->data, r->size, unpacked);
    RefPtr<CFileHandle> handle;
    if (buffer) {
        g_fileMgr->openMemory(handle, buffer, 0);
        if (handle) {
            // The handle owns the decoded bytes, so they live exactly as long
            // as whoever keeps the handle.
            handle->ownsBuffer = 1;
            handle->size = unpacked;
        } else {
            jn::memory::free(buffer);
            buffer = nullptr;
        }
    }
    CMutexLock list(m_listMutex);
    if (!buffer) {
        fail(r, ".lzs stream refused:");
        return;
    }
    r->file = handle;
    r->data = buffer;
    r->size = unpacked;
    r->state = kResourceDecompressed;
}
