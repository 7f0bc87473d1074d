#pragma once
// Keeps one element acquired, together with the holders of the elements it
// uses (an object's referenced elements, a variant set's entries), and a share
// of the resource, so the element's bytes outlive every holder. Holders are
// shared; the resource hands out the live one for an element.

#include "Pixie/PixieElement.h"

#include <memory>
#include <vector>

class PixieResource;

class PixieElementHolder {
public:
    // Acquires `element` and, through the resource, the holders of what it
    // uses. An element whose holder is being made further up on this thread is
    // skipped, which breaks reference cycles.
    PixieElementHolder(PixieResource& resource, PixieElement* element);
    ~PixieElementHolder();
    PixieElementHolder(const PixieElementHolder&) = delete;
    PixieElementHolder& operator=(const PixieElementHolder&) = delete;

    // True while a holder of `element` is being made on this thread.
    static bool isBeingMade(const PixieElement* element);

    // Declared first, so it is let go last, after the element is released.
    std::shared_ptr<PixieResource> resourceShare;
    PixieElement* element = nullptr;
    std::vector<std::shared_ptr<PixieElementHolder>> dependents;

private:
    void holdDependency(PixieResource& resource, i32 index);
};
