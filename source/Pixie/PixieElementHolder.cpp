/*
 * Making a holder acquires its element and then, recursively through the resource, a holder for
 * each element that one refers to. Destruction runs the other way: the element is released first,
 * then the dependents go, and the resource share goes last.
 */
#include "Pixie/PixieElementHolder.h"

#include "Pixie/PixieObjectElement.h"
#include "Pixie/PixieResource.h"
#include "Pixie/PixieVariantSetElement.h"

#include <algorithm>

namespace {
// The elements whose holders this thread is making, innermost last.
thread_local std::vector<const PixieElement*> t_making;
} // namespace

bool PixieElementHolder::isBeingMade(const PixieElement* element)
{
    return std::find(t_making.begin(), t_making.end(), element) != t_making.end();
}

PixieElementHolder::PixieElementHolder(PixieResource& resource, PixieElement* e)
    : resourceShare(resource.weak_from_this().lock()), element(e)
{
    // Pushed before the dependencies are walked: if A uses B and B uses A, B's holder finds A here
    // and skips it, so the recursion ends and the two holders never own each other.
    t_making.push_back(e);
    e->acquire();
    if (e->isObject()) {
        const auto* o = static_cast<const PixieObjectElement*>(e);
        for (u32 i = 0; i < o->referenceCount; ++i)
            holdDependency(resource, o->references[i]);
    } else if (e->isVariantSet()) {
        const auto* s = static_cast<const PixieVariantSetElement*>(e);
        for (u32 i = 0; i < s->count; ++i)
            holdDependency(resource, s->entries[i].element);
    }
    t_making.pop_back();
}

PixieElementHolder::~PixieElementHolder()
{
    if (element)
        element->release();
}

void PixieElementHolder::holdDependency(PixieResource& resource, i32 index)
{
    PixieElement* dep = resource.elementAt(index);
    if (!dep || isBeingMade(dep))
        return;
    if (std::shared_ptr<PixieElementHolder> h = resource.acquire(dep))
        dependents.push_back(std::move(h));
}
