#pragma once

#include "Core/Types.h"

// An event named "PlumEv%d_%s": manual-reset unless asked otherwise, initially clear.
class CEventFlag {
public:
    explicit CEventFlag(const char* purpose = nullptr, bool manualReset = true);
    ~CEventFlag();
    CEventFlag(const CEventFlag&) = delete;
    CEventFlag& operator=(const CEventFlag&) = delete;

    void set();
    void reset();
    void wait();
    // Waits at most `ms` milliseconds; true when the event was set.
    bool waitFor(u32 ms);
    bool valid() const { return m_handle != nullptr; }
    const char* name() const;

private:
    void* m_handle = nullptr;
};
