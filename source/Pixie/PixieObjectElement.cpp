/*
 * Decodes an object record into tables the element owns, and refuses the whole record if a check
 * fails. PixieObjectElement::create makes the object, lets PixieObjectParser fill its vectors, and
 * only then publishes plain pointers and counts over them. The part keyframes drive much of the
 * parse, since the highest indices they use set the size of tables that carry no count. The header
 * and the event area are not copied but point into the caller's data, which must therefore outlive
 * the element. Once built, the object passes request and drop on to the elements it references.
 */
#include "Pixie/PixieObjectElement.h"

#include "Pixie/PixieResource.h"
#include "Pixie/PxdBytes.h"

#include <algorithm>
#include <utility>

namespace {

using namespace pxd;

// Parts walked over all animations of one object before it counts as broken;
// far above any real tree, it bounds the parse time of crafted files.
constexpr u64 kMaxPartVisits = 1u << 22;
// Roots are u16 and links i16, so no tree reaches a node past this index.
constexpr u32 kMaxPartNodes = 0x10000;

} // namespace

// Decodes and checks the tables of one object record.
class PixieObjectParser {
public:
    // The subtraction would wrap if recordOffset lay past dataSize; create checks the descriptor's
    // bounds before making a parser.
    PixieObjectParser(const u8* data, u32 dataSize, u32 recordOffset, u32 elementCount)
        : m_record(data + recordOffset), m_avail(u64(dataSize) - recordOffset), m_elementCount(elementCount)
    {
    }

    // The order matters: readPartKeyframes collects the ends that readRecords and readEventArea
    // use, and readPartTrees needs the animations and the number of part keyframes. On false the
    // object is left partly filled and the caller deletes it.
    bool run(PixieObjectElement& o)
    {
        if (m_avail < kObjectHeader + kObjectHeaderSize)
            return false;
        const u8* h = m_record + kObjectHeader;
        o.header = h;
        return readAnimations(o, h) && readPartKeyframes(o, h) && readRecords(o, h) && readReferences(o, h)
            && readPartTrees(o, h) && readEventArea(o, h);
    }

private:
    u32 offsetOf(const u8* h, u32 field) const { return pxdU32(h + field); }
    bool fits(u64 offset, u64 count, u64 stride) const { return pxdFits(offset, count, stride, m_avail); }
    // A negative index means no element and passes; any other must be below the resource's element
    // count.
    bool validElement(i32 index) const { return index < 0 || u32(index) < m_elementCount; }

    bool readAnimations(PixieObjectElement& o, const u8* h)
    {
        const u32 nAnim = pxdU16(h + kObjAnimationCount);
        const u32 nKey = pxdU16(h + kObjKeyframeCount);
        const u32 animOff = offsetOf(h, kObjAnimations);
        const u32 keyOff = offsetOf(h, kObjKeyframes);
        if (!fits(animOff, nAnim, kAnimationSize) || !fits(keyOff, nKey, kKeyframeSize))
            return false;
        o.m_keyframes.resize(nKey);
        for (u32 i = 0; i < nKey; ++i)
            o.m_keyframes[i] = pxdReadKeyframe(m_record + keyOff + u64(i) * kKeyframeSize);
        o.m_animations.resize(nAnim);
        for (u32 i = 0; i < nAnim; ++i) {
            const PixieAnimation a = pxdReadAnimation(m_record + animOff + u64(i) * kAnimationSize);
            // The run must end inside the keyframe table: first 5 with count 3 needs nKey to be at
            // least 8.
            if (u32(a.firstKeyframe) + a.keyframeCount > nKey)
                return false;
            o.m_animations[i] = a;
        }
        return true;
    }

    bool readPartKeyframes(PixieObjectElement& o, const u8* h)
    {
        const u32 n = pxdU16(h + kObjPartKeyframeCount);
        const u32 off = offsetOf(h, kObjPartKeyframes);
        if (!fits(off, n, kPartKeyframeSize))
            return false;
        o.m_partKeyframes.resize(n);
        for (u32 i = 0; i < n; ++i) {
            const PixiePartKeyframe k = pxdReadPartKeyframe(m_record + off + u64(i) * kPartKeyframeSize);
            if (!validElement(k.element))
                return false;
            // Each end is one past the highest index used, so it serves as the record count: -1
            // leaves it alone, while mesh 6 raises it to at least 7.
            m_meshEnd = std::max<u64>(m_meshEnd, u64(i64(k.mesh) + 1));
            m_markerEnd = std::max<u64>(m_markerEnd, u64(i64(k.marker) + 1));
            m_secondEnd = std::max<u64>(m_secondEnd, u64(i64(k.secondTexture) + 1));
            if (k.event >= 0)
                m_eventEnd = std::max<u64>(m_eventEnd, u64(k.event) + 1);
            o.m_partKeyframes[i] = k;
        }
        return true;
    }

    // The count-less tables: as many records as the part keyframes use, each inside the data.
    bool readRecords(PixieObjectElement& o, const u8* h)
    {
        const u32 meshOff = offsetOf(h, kObjMeshes);
        const u32 markerOff = offsetOf(h, kObjMarkers);
        const u32 secondOff = offsetOf(h, kObjSecondTextures);
        if (!fits(meshOff, m_meshEnd, kMeshSize))
            return false;
        // Only the first word of a marker or second-texture record is read.
        if (m_markerEnd && !fits(u64(markerOff) + (m_markerEnd - 1) * kMarkerSize, 1, 4))
            return false;
        if (m_secondEnd && !fits(u64(secondOff) + (m_secondEnd - 1) * kSecondTextureSize, 1, 4))
            return false;
        o.m_meshes.resize(m_meshEnd);
        for (u64 i = 0; i < m_meshEnd; ++i)
            o.m_meshes[i] = pxdReadMesh(m_record + meshOff + i * kMeshSize);
        o.m_markers.resize(m_markerEnd);
        for (u64 i = 0; i < m_markerEnd; ++i)
            o.m_markers[i].word = pxdU32(m_record + markerOff + i * kMarkerSize);
        o.m_secondTextures.resize(m_secondEnd);
        for (u64 i = 0; i < m_secondEnd; ++i) {
            const i32 e = pxdI32(m_record + secondOff + i * kSecondTextureSize);
            if (!validElement(e))
                return false;
            // Stored as -1 whatever the negative value was, as in the reference table.
            o.m_secondTextures[i].element = e < 0 ? -1 : e;
        }
        return true;
    }

    bool readReferences(PixieObjectElement& o, const u8* h)
    {
        const u32 n = pxdU16(h + kObjReferenceCount);
        const u32 off = offsetOf(h, kObjReferences);
        if (!fits(off, n, kReferenceSize))
            return false;
        o.m_references.resize(n);
        for (u32 i = 0; i < n; ++i) {
            const i32 e = pxdI32(m_record + off + u64(i) * kReferenceSize);
            if (!validElement(e))
                return false;
            o.m_references[i] = e < 0 ? -1 : e;
        }
        return true;
    }

    bool readEventArea(PixieObjectElement& o, const u8* h)
    {
        const u32 off = offsetOf(h, kObjEventArea);
        // Checks that the byte at the highest event offset lies in the data. How far an event runs
        // from there is not measured here; eventAreaSize gives the limit.
        if (m_eventEnd && !fits(off, m_eventEnd, 1))
            return false;
        // With no events in use, an offset past the data is no error: the area is just not set.
        if (off <= m_avail) {
            o.eventArea = m_record + off;
            o.eventAreaSize = u32(m_avail - off);
        }
        return true;
    }

    // Walks every animation's tree: each node it reaches must lie inside the
    // data, with its keyframe run inside the part keyframes, and be reached
    // once, so that the playback's walk ends and does each part once.
    bool readPartTrees(PixieObjectElement& o, const u8* h)
    {
        // Without animations no node can be reached, so the table stays empty and its offset is
        // not looked at.
        if (o.m_animations.empty())
            return true;
        const u32 off = offsetOf(h, kObjPartNodes);
        if (off > m_avail)
            return false;
        // Counts whole nodes only, so n < capacity is enough to read node n in full.
        const u64 capacity = std::min<u64>((m_avail - off) / kPartNodeSize, kMaxPartNodes);
        // Holds, for each node, the last animation that reached it, plus one so that 0 means none.
        // A second visit under the same animation is a loop or a shared node and fails, while
        // trees of different roots may overlap without the stamps being cleared between walks.
        std::vector<u32> stamp(capacity, 0);
        std::vector<u32> stack;
        std::vector<u16> doneRoots;
        u64 visits = 0;
        u64 end = 0;
        const u32 nPk = u32(o.m_partKeyframes.size());
        for (u32 a = 0; a < o.m_animations.size(); ++a) {
            const u16 root = o.m_animations[a].rootPart;
            // Animations with the same root share one tree, which needs checking only once.
            if (std::find(doneRoots.begin(), doneRoots.end(), root) != doneRoots.end())
                continue;
            doneRoots.push_back(root);
            stack.assign(1, root);
            while (!stack.empty()) {
                const u32 n = stack.back();
                stack.pop_back();
                // The range test must come first, as it guards the index into stamp. The visit
                // count runs on across all roots, because overlapping trees are walked again for
                // each.
                if (n >= capacity || stamp[n] == a + 1 || ++visits > kMaxPartVisits)
                    return false;
                stamp[n] = a + 1;
                end = std::max<u64>(end, u64(n) + 1);
                const PixiePartNode node = pxdReadPartNode(m_record + off + u64(n) * kPartNodeSize);
                if (node.keyframeCount > 0
                    && (node.firstKeyframe < 0 || u64(node.firstKeyframe) + u64(node.keyframeCount) > nPk))
                    return false;
                // The sibling goes on the stack first, so the child is taken off first and a
                // node's subtree is done before its next sibling. A negative link ends the chain.
                if (node.nextSibling >= 0)
                    stack.push_back(u32(node.nextSibling));
                if (node.firstChild >= 0)
                    stack.push_back(u32(node.firstChild));
            }
        }
        // Nodes keep their index from the data, so links need no translation. If only nodes 0 and
        // 5 are reached, six are stored; the checks above cover just the reached ones.
        o.m_partNodes.resize(end);
        for (u64 n = 0; n < end; ++n)
            o.m_partNodes[n] = pxdReadPartNode(m_record + off + n * kPartNodeSize);
        return true;
    }

    const u8* m_record;
    u64 m_avail;
    u32 m_elementCount;
    u64 m_meshEnd = 0;
    u64 m_markerEnd = 0;
    u64 m_secondEnd = 0;
    u64 m_eventEnd = 0;
};

PixieObjectElement::PixieObjectElement(RefPtr<CFileHandle> f, const u8* record, u32 offset)
    : PixieElement(std::move(f), record, offset, PixieClassBits_Object)
{
}

PixieObjectElement* PixieObjectElement::create(RefPtr<CFileHandle> file, const u8* data, u32 dataSize,
    u32 recordOffset, u32 elementCount, PixieResource* owner)
{
    if (!pxdFits(recordOffset, 1, kDescriptorSize, dataSize))
        return nullptr;
    auto* o = new PixieObjectElement(std::move(file), data + recordOffset, recordOffset);
    PixieObjectParser parser(data, dataSize, recordOffset, elementCount);
    if (!parser.run(*o)) {
        delete o;
        return nullptr;
    }
    o->resource = owner;
    // Taken only after the parse, since a resize may move a vector's storage. The vectors must
    // keep their size from here on.
    o->animations = o->m_animations.data();
    o->keyframes = o->m_keyframes.data();
    o->partNodes = o->m_partNodes.data();
    o->partKeyframes = o->m_partKeyframes.data();
    o->secondTextures = o->m_secondTextures.data();
    o->meshes = o->m_meshes.data();
    o->markers = o->m_markers.data();
    o->references = o->m_references.data();
    o->animationCount = u32(o->m_animations.size());
    o->keyframeCount = u32(o->m_keyframes.size());
    o->partNodeCount = u32(o->m_partNodes.size());
    o->partKeyframeCount = u32(o->m_partKeyframes.size());
    o->secondTextureCount = u32(o->m_secondTextures.size());
    o->meshCount = u32(o->m_meshes.size());
    o->markerCount = u32(o->m_markers.size());
    o->referenceCount = u32(o->m_references.size());
    return o;
}

const PixieAnimation* PixieObjectElement::findAnimation(u16 number) const
{
    // Finds the first animation whose number is not below the one sought, which relies on
    // ascending numbers. For 4 in {1, 4, 9}, mid = 1 sets hi to 1, mid = 0 sets lo to 1, and index
    // 1 matches. Among equal numbers the first is returned.
    u32 lo = 0, hi = animationCount;
    while (lo < hi) {
        const u32 mid = lo + (hi - lo) / 2;
        if (animations[mid].number < number)
            lo = mid + 1;
        else
            hi = mid;
    }
    return lo < animationCount && animations[lo].number == number ? &animations[lo] : nullptr;
}

// Passes the request on to the referenced elements. Empty references and one to this object itself
// are skipped, the latter so that the call does not come back here; an element listed twice is
// asked twice.
void PixieObjectElement::request(u8 keep)
{
    if (!resource)
        return;
    for (u32 i = 0; i < referenceCount; ++i) {
        PixieElement* e = resource->elementAt(references[i]);
        if (e && e != this)
            e->request(keep);
    }
}

// Walks the same references with the same skips as request, so the two stay paired. A change to
// the filter in one has to be made in the other.
void PixieObjectElement::drop()
{
    if (!resource)
        return;
    for (u32 i = 0; i < referenceCount; ++i) {
        PixieElement* e = resource->elementAt(references[i]);
        if (e && e != this)
            e->drop();
    }
}
