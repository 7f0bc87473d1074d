#pragma once
// The interface of everything that owns device objects: built, it joins the
// graphics manager's device-reset list; after a device re-creation every
// listed object rebuilds its device objects.

class CGraDeviceResource {
public:
    CGraDeviceResource();
    virtual ~CGraDeviceResource();
    CGraDeviceResource(const CGraDeviceResource&) = delete;
    CGraDeviceResource& operator=(const CGraDeviceResource&) = delete;

    virtual bool onDeviceReset() = 0;

    CGraDeviceResource* prev = nullptr;
    CGraDeviceResource* next = nullptr;
};

// The list's two end nodes: never listed themselves.
class CGraDeviceResourceEnd final : public CGraDeviceResource {
public:
    CGraDeviceResourceEnd() = default;
    bool onDeviceReset() override { return true; }
};
