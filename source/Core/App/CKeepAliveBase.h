#pragma once

// An entry of the platform's keep-alive list, ticked once per frame.
class CKeepAliveBase {
public:
    virtual ~CKeepAliveBase() = default;
    // False drops the entry: it has already disposed of itself.
    virtual bool tick() = 0;
};
