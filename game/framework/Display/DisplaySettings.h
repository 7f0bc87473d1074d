#pragma once
// The live record of the window and screen: client size, the letterboxed
// 16:9 viewport, window mode, full-screen size, the monitor's display sizes,
// the quit flag and the pending mode request. The window thread writes the
// flags, sizes and the request; the main thread applies the request once per
// frame. Every field shared between the two is atomic.

#include "Core/Types.h"

#include <atomic>
#include <mutex>

struct DisplaySize {
    i32 width;
    i32 height;
};

class DisplaySettings {
public:
    static constexpr i32 kMaxModes = 30;

    void onClientResize();
    void updateLetterbox();
    // Lists the distinct sizes of the device's modes (the last 30 found), sorted.
    void enumDisplayModes(const char* device);
    void freeModes();
    void applyModeRequest();

    // Replaces any request not yet applied (mode 0 window, 1 exclusive full
    // screen, 2 borderless; a size that is not positive keeps the current one).
    void setRequest(i32 mode, i32 width, i32 height);
    struct Request {
        i32 mode;
        i32 width;
        i32 height;
    };
    Request takeRequest();
    Request pendingRequest();

    std::atomic<u8> quit{0};
    std::atomic<i32> clientWidth{1280};
    std::atomic<i32> clientHeight{720};
    std::atomic<i32> viewportWidth{960};
    std::atomic<i32> viewportHeight{540};
    std::atomic<i32> viewportX{0};
    std::atomic<i32> viewportY{0};
    std::atomic<i32> fullWidth{960};
    std::atomic<i32> fullHeight{540};
    std::atomic<i32> windowX{0};
    std::atomic<i32> windowY{0};
    std::atomic<u8> active{1};
    std::atomic<i32> windowMode{0};
    i32 modeCount = 0;
    DisplaySize* modes = nullptr;
    std::atomic<u8> sizing{0};
    std::atomic<i32> lastClientWidth{0};
    std::atomic<i32> lastClientHeight{0};
    std::atomic<u8> initialised{0};

private:
    std::mutex m_requestMutex;
    Request m_request{-1, -1, -1};
};

DisplaySettings& getDisplaySettings();
