#pragma once
// Test-only: with VW_FRAME_DUMP set to a path, the back buffer of the first
// frame drawn once the scene has updated VW_DUMP_FRAME times (90 unless
// given) is written there once as a binary PPM, and a trace line says so.
// Without the variable it does nothing.

#include "Core/Types.h"

#include <string>

class CFrameDump {
public:
    CFrameDump();
    // After a frame's draw has been executed, with the scene's update count.
    void afterDraw(u64 updates);
    // Writes the back buffer as it stands to `path`; false (with a log line)
    // when it cannot be read or written.
    static bool writeBackBuffer(const std::string& path);

private:
    std::string m_path;
    u64 m_frame = 90;
    bool m_done = false;
};
