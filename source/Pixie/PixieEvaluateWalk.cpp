#include "Pixie/PixieEvaluateWalk.h"

#include "Pixie/PixieDrawNode.h"
#include "Pixie/PixieInstance.h"
#include "Pixie/PixieListElement.h"
#include "Pixie/PixieMeshGeometry.h"
#include "Pixie/PixieObjectElement.h"
#include "Pixie/PixiePartFlags.h"
#include "Pixie/PixiePartState.h"
#include "Pixie/PixieResource.h"
#include "Pixie/PixieScratch.h"
#include "Pixie/PixieTextureElement.h"
#include "Pixie/PixieTimeline.h"
#include "Pixie/PixieVariantSetElement.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>

namespace {

constexpr f32 kDegreesToRadians = 0.017453292f;
constexpr u8 kBlendInherit = 4;
constexpr i16 kNoTextureSize = 256;
constexpr i16 kMaxTextureSize = 32767;
constexpr u32 kQuadVertexBytes = 4 * sizeof(PixieVertex);
constexpr u32 kCellVertexBytes = 12 * sizeof(PixieVertex);

// The pending parts of every chain being walked on this thread; reused from
// frame to frame, so a walk costs no heap work once it has grown.
thread_local std::vector<PixieTreeWalkPending> t_pending;

u32 packCorner(const PixiePartKeyframe& k, int i)
{
    return u32(k.red[i]) | (u32(k.green[i]) << 8) | (u32(k.blue[i]) << 16) | (u32(k.alpha[i]) << 24);
}

u32 packMeshColour(const PixieMeshVertex& v)
{
    return u32(v.red) | (u32(v.green) << 8) | (u32(v.blue) << 16) | (u32(v.alpha) << 24);
}

PixieNodeKey keyFrom(const PixiePartKeyframe& k)
{
    PixieNodeKey key;
    key.frame = f32(k.frame);
    key.x = k.position[0];
    key.y = k.position[1];
    key.scaleX = k.scale[0] / 100.0f;
    key.scaleY = k.scale[1] / 100.0f;
    const f32 degrees = (k.flags & kPixieFlagHundredths) ? k.rotation / 100.0f : k.rotation;
    key.rotation = degrees * kDegreesToRadians;
    for (int i = 0; i < 4; ++i)
        key.colours[i] = packCorner(k, i);
    return key;
}

// The outer corners of a mesh's grid: top-left of the first cell, top-right
// of the last cell of the first row, bottom-left of the first cell of the last
// row, bottom-right of the last cell.
void meshCornerColours(const PixieMesh& m, u32 out[4])
{
    const u32 c = m.columns, r = m.rows;
    out[0] = packMeshColour(m.vertices[0]);
    out[1] = packMeshColour(m.vertices[c]);
    out[2] = packMeshColour(m.vertices[r * (c + 1)]);
    out[3] = packMeshColour(m.vertices[(r + 1) * (c + 1) - 1]);
}

template <typename T>
const T* recordAt(const T* table, u32 count, i32 index)
{
    return index >= 0 && u32(index) < count ? &table[index] : nullptr;
}

// Sizes by which source rectangles are normalised; a size of 0 or past what a
// keyframe's i16 fields can address is taken as 256.
i16 textureSize(u32 size) { return size == 0 || size > u32(kMaxTextureSize) ? kNoTextureSize : i16(size); }

} // namespace

bool PixiePartList::append(PixiePartState* part)
{
    if (!parts || count >= capacity)
        return false;
    parts[count++] = part;
    return true;
}

PixieTreeWalk::PixieTreeWalk(PixieInstance& instance, f32 speed)
    : m_instance(instance)
    , m_speed(speed)
    , m_pending(t_pending)
{
}

void PixieTreeWalk::walkTree(
    const PixieObjectElement& object, u32 root, const PixieEvalContext& c, PixiePartList& list)
{
    const PixieObjectElement* savedObject = m_object;
    PixiePartList* savedList = m_list;
    const u32 savedVisits = m_visits;
    m_object = &object;
    m_list = &list;
    m_visits = 0;
    walkChain(i32(root), c, 0);
    m_object = savedObject;
    m_list = savedList;
    m_visits = savedVisits;
}

void PixieTreeWalk::walkChain(i32 first, const PixieEvalContext& c, u32 depth)
{
    if (depth > kPixieMaxChildDepth)
        return;
    const size_t base = m_pending.size();
    // Nodes of the whole chain first: a part's node precedes those of its
    // next siblings, and those of its children follow.
    for (i32 n = first; n >= 0 && u32(n) < m_object->partNodeCount && m_visits < m_object->partNodeCount;
         n = m_object->partNodes[n].nextSibling) {
        ++m_visits;
        m_pending.push_back(visit(u32(n), c));
    }
    // Then from the last sibling back: each part's children, then the part
    // itself, so a part is listed after its next siblings and its children.
    for (size_t i = m_pending.size(); i-- > base;) {
        const Pending p = m_pending[i];
        if (p.skipped)
            continue;
        const i32 child = m_object->partNodes[p.node].firstChild;
        if (!p.state) {
            walkChain(child, c, depth + 1);
            continue;
        }
        PixieEvalContext inner;
        inner.frame = c.frame;
        inner.parent = p.drawNode;
        inner.interpolation = p.state->interpolation;
        inner.filter = u8(p.state->filter);
        inner.blend = p.state->blend;
        walkChain(child, inner, depth + 1);
        finish(p, c);
    }
    m_pending.resize(base);
}

bool PixieTreeWalk::appendNode(PixieDrawNode* node)
{
    PixieInstance& in = m_instance;
    if (!in.nodes)
        return false;
    if (in.nodeCount >= in.nodeCapacity) {
        // Nested objects add nodes beyond the animation's own part count.
        if (in.nodeCapacity >= kPixieMaxNodes)
            return false;
        const i32 grown = std::min(std::max(in.nodeCapacity * 2, 16), kPixieMaxNodes);
        auto** nodes = static_cast<PixieDrawNode**>(
            pixieScratchAllocB(kPixieScratchAlign, u32(grown * sizeof(PixieDrawNode*))));
        if (!nodes)
            return false;
        std::memcpy(nodes, in.nodes, size_t(in.nodeCount) * sizeof(PixieDrawNode*));
        in.nodes = nodes;
        in.nodeCapacity = grown;
    }
    in.nodes[in.nodeCount++] = node;
    return true;
}

PixieTreeWalk::Pending PixieTreeWalk::visit(u32 n, const PixieEvalContext& c)
{
    const PixieObjectElement& o = *m_object;
    const PixiePartNode& node = o.partNodes[n];
    Pending p{n, nullptr, nullptr, false};
    if (node.keyframeCount <= 0 || !(c.frame >= 0))
        return p;
    const PixiePartKeyframe* run = o.partKeyframes + node.firstKeyframe;
    const u32 count = u32(node.keyframeCount);
    const u32 f = pixieWholeFrame(c.frame);
    // The first keyframe past this frame; the one before it is in force.
    const u32 after = u32(std::upper_bound(run, run + count, f,
                              [](u32 frame, const PixiePartKeyframe& k) { return frame < k.frame; })
        - run);
    if (after == 0)
        return p;
    const PixiePartKeyframe& k = run[after - 1];
    const PixiePartKeyframe* next = after < count ? &run[after] : nullptr;

    auto* s = static_cast<PixiePartState*>(pixieScratchAllocB(kPixieScratchAlign, sizeof(PixiePartState)));
    auto* d = static_cast<PixieDrawNode*>(pixieScratchAllocB(kPixieScratchAlign, sizeof(PixieDrawNode)));
    if (!s || !d) {
        p.skipped = true;
        return p;
    }
    std::memset(static_cast<void*>(s), 0, sizeof *s);
    s->keyframe = &k;
    s->nextKeyframe = next;
    s->mesh = recordAt(o.meshes, o.meshCount, k.mesh);
    s->nextMesh = next ? recordAt(o.meshes, o.meshCount, next->mesh) : nullptr;
    s->marker = recordAt(o.markers, o.markerCount, k.marker);
    s->secondTextureRecord = recordAt(o.secondTextures, o.secondTextureCount, k.secondTexture);
    s->filter = i8(k.filter != 0 ? u8(k.filter - 1) : c.filter);
    s->interpolation = k.interpolation != 0 ? k.interpolation : c.interpolation;
    // A blend byte past the inherit code has no preset: it draws as blend 0.
    s->blend = k.blend == kBlendInherit ? c.blend : k.blend < kBlendInherit ? k.blend : 0;
    if (s->secondTextureRecord && s->secondTextureRecord->element >= 0 && o.resource) {
        PixieElement* e = o.resource->elementAt(s->secondTextureRecord->element);
        if (e && e->isTexture())
            s->secondTexture = static_cast<PixieTextureElement*>(e);
    }

    new (d) PixieDrawNode();
    d->parent = c.parent;
    d->noColourInherit = k.noColourInherit;
    d->keyA = keyFrom(k);
    d->keyB = next ? keyFrom(*next) : d->keyA;
    if (next && pixieMeshUsable(s->mesh) && pixieMeshUsable(s->nextMesh)) {
        meshCornerColours(*s->mesh, d->keyA.colours);
        meshCornerColours(*s->nextMesh, d->keyB.colours);
    }
    d->currentFrame = std::min(c.frame, d->keyB.frame);
    d->interpolation = s->interpolation;
    d->interpParam = k.interpParam;
    if (!appendNode(d)) {
        p.skipped = true;
        return p;
    }
    s->node = d;
    s->priority = k.priority;
    p.state = s;
    p.drawNode = d;
    return p;
}

PixieElement* PixieTreeWalk::resolveElement(const PixiePartKeyframe& k)
{
    const PixieResource* res = m_object->resource;
    if (k.element < 0 || !res)
        return nullptr;
    PixieElement* e = res->elementAt(k.element);
    // Variant sets may choose further sets; a chain longer than the resource
    // has elements can only be a loop.
    for (u32 hops = 0; e && hops <= res->elementCount; ++hops) {
        if (e->isTexture() || e->isObject())
            return e;
        if (e->isList()) {
            const auto* list = static_cast<const PixieListElement*>(e);
            const bool inside = k.listIndex >= 0 && u32(k.listIndex) < list->count;
            return res->elementAt(inside ? list->entries[k.listIndex] : 0);
        }
        if (!e->isVariantSet())
            return nullptr;
        const auto* set = static_cast<const PixieVariantSetElement*>(e);
        const u64 choice = m_instance.variantChoices[e->nameKey()];
        const PixieVariantEntry* entry = choice ? set->find(choice) : nullptr;
        if (!entry)
            return nullptr;
        e = res->elementAt(entry->element);
    }
    return nullptr;
}

void PixieTreeWalk::finish(const Pending& p, const PixieEvalContext& c)
{
    PixiePartState& s = *p.state;
    const PixiePartKeyframe& k = *s.keyframe;
    const PixiePartNode& node = m_object->partNodes[p.node];
    PixieElement* e = resolveElement(k);
    const bool isTexture = e && e->isTexture();
    if (e && e->isObject())
        playNested(p, *static_cast<const PixieObjectElement*>(e), c);
    if (k.regionKind != 0 || isTexture)
        m_instance.nestedStates.erase(u64(reinterpret_cast<uintptr_t>(&node)) + m_instance.nestedKey);

    const bool listed = node.name != 0 || k.regionKind != 0 || isTexture || (s.marker && s.marker->word != 0);
    if (!listed)
        return;
    auto* texture = isTexture ? static_cast<PixieTextureElement*>(e) : nullptr;
    s.texture = texture;
    s.name = node.name;
    s.depth = m_instance.depth;
    s.textureWidth = texture ? textureSize(texture->width) : kNoTextureSize;
    s.textureHeight = texture ? textureSize(texture->height) : kNoTextureSize;
    if (s.mesh) {
        // A mesh whose grid cannot be drawn leaves the part without vertices.
        if (pixieMeshUsable(s.mesh))
            s.vertices = static_cast<PixieVertex*>(
                pixieScratchAllocA(kPixieScratchAlign, s.mesh->columns * s.mesh->rows * kCellVertexBytes));
    } else if (!(k.flags & kPixieFlagScreenRect)) {
        s.vertices = static_cast<PixieVertex*>(pixieScratchAllocA(kPixieScratchAlign, kQuadVertexBytes));
    }
    m_list->append(&s);
}
