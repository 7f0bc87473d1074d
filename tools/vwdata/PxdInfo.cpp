// vwdata support for .pxd animation files: what the engine's parser makes of
// each directory slot, the objects' animations and part trees, and the
// texture each texture record would ask for.
#include "vwdata/Command.h"

#include "Pixie/PixieListElement.h"
#include "Pixie/PixieNameKey.h"
#include "Pixie/PixieObjectElement.h"
#include "Pixie/PixieResource.h"
#include "Pixie/PixieTextureElement.h"
#include "Pixie/PixieTextureFormat.h"
#include "Pixie/PixieVariantSetElement.h"
#include "Pixie/PxdBytes.h"
#include "Pixie/PxdLayout.h"

#include <cstdio>
#include <string>

namespace {

bool probe(const std::string& path, const vwdata::Bytes& data)
{
    // The extension is matched in lower case only and needs at least one character before it. The
    // size test keeps out files too short for a header.
    const bool named = path.size() > 4 && path.compare(path.size() - 4, 4, ".pxd") == 0;
    return named && data.size() >= pxd::kHeaderSize;
}

std::string nameOf(u64 key)
{
    // Room for eight characters and the terminator.
    char s[9];
    nameFromKey(key, s);
    return s;
}

// Walks siblings in the loop and children by recursion; a negative index ends either. The links
// must not form a cycle, or this would not return.
void printTree(const PixieObjectElement& o, i32 node, int depth)
{
    for (; node >= 0; node = o.partNodes[node].nextSibling) {
        const PixiePartNode& n = o.partNodes[node];
        // The empty string padded to depth * 2 makes the indent, so a part at depth 2 is moved in
        // by 4 spaces. A zero name key means the part has no name.
        std::printf("      %*s[%d] %s: %d keyframes", depth * 2, "", node,
            n.name ? nameOf(n.name).c_str() : "(unnamed)", n.keyframeCount);
        for (i32 k = 0; k < n.keyframeCount; ++k) {
            // Part keyframes of all nodes share one array, and a node owns the run of
            // keyframeCount entries from firstKeyframe.
            const PixiePartKeyframe& pk = o.partKeyframes[n.firstKeyframe + k];
            // The first keyframe opens the bracket and later ones add a comma, as in "2 keyframes
            // (f0 e5, f4 e6)". The bracket is closed below only if one was opened.
            std::printf("%sf%u e%d", k ? ", " : " (", pk.frame, pk.element);
        }
        std::printf("%s\n", n.keyframeCount ? ")" : "");
        if (n.firstChild >= 0)
            printTree(o, n.firstChild, depth + 1);
    }
}

void printObject(const PixieObjectElement& o)
{
    std::printf("    %u animations, %u keyframes, %u part keyframes, %u meshes, %u references\n", o.animationCount,
        o.keyframeCount, o.partKeyframeCount, o.meshCount, o.referenceCount);
    for (u32 a = 0; a < o.animationCount; ++a) {
        const PixieAnimation& an = o.animations[a];
        std::printf("    animation %u: %u keyframes, part count %u, frames", an.number, an.keyframeCount,
            an.partCount);
        for (u32 k = 0; k < an.keyframeCount; ++k) {
            // Keyframes are shared in the same way: firstKeyframe 10 with a count of 3 means
            // entries 10 to 12.
            const PixieKeyframe& kf = o.keyframes[an.firstKeyframe + k];
            std::printf(" %u(flags %u)", kf.frame, kf.flags);
        }
        std::printf("\n");
        // An animation with a negative rootPart prints no tree, since the loop in printTree ends
        // at once.
        printTree(o, an.rootPart, 0);
    }
}

void printTexture(const PixieTextureElement& t)
{
    const PixieImageHeader h = pxdReadImageHeader(t.imageHeaderCopy);
    std::printf("    %u x %u; image %u x %u, format %u, %u bits, palette %u, stored %u, decoded %u", t.width,
        t.height, h.width, h.height, h.format, h.bitsPerPixel, h.paletteCount, h.storedSize, h.decodedSize);
    // The plan is read only when pixieTexturePlan succeeds; on failure the line says that the
    // record makes no texture.
    PixieTexturePlan plan;
    if (pixieTexturePlan(h, plan))
        std::printf(", format code 0x%X\n", plan.formatCode);
    else
        std::printf(", makes no texture\n");
}

int info(const std::string& path, const vwdata::Bytes& data)
{
    // The parser takes a 32-bit size, so a larger file is capped; a plain cast would keep only the
    // low bits.
    const u32 size = data.size() > 0xFFFFFFFFu ? 0xFFFFFFFFu : u32(data.size());
    PixieResource r(data.data(), size, path.c_str());
    std::printf("%s: animation data, %zu bytes, %u slots (%u refused)\n", path.c_str(), data.size(),
        r.elementCount, r.refusedCount);
    for (u32 i = 0; i < r.elementCount; ++i) {
        // A refused slot stays in the array as null. It is reported and skipped, so the printed
        // numbers still match the directory slots that other records refer to.
        const PixieElement* e = r.elements[i];
        if (!e) {
            std::printf("  [%u] refused\n", i);
            continue;
        }
        // List is what remains once the other three tests fail. The branches below repeat this
        // order, and their static_casts check nothing themselves, so a new kind must be added in
        // both places.
        const char* kind = e->isObject() ? "object" : e->isTexture() ? "texture"
            : e->isVariantSet()                                        ? "variant set"
                                                                       : "list";
        std::printf("  [%u] %s \"%s\"\n", i, kind, nameOf(e->nameKey()).c_str());
        if (e->isObject()) {
            printObject(*static_cast<const PixieObjectElement*>(e));
        } else if (e->isTexture()) {
            printTexture(*static_cast<const PixieTextureElement*>(e));
        } else if (e->isVariantSet()) {
            const auto* s = static_cast<const PixieVariantSetElement*>(e);
            for (u32 k = 0; k < s->count; ++k)
                std::printf("    \"%s\" -> %d\n", nameOf(s->entries[k].key).c_str(), s->entries[k].element);
        } else {
            const auto* l = static_cast<const PixieListElement*>(e);
            std::printf("   ");
            for (u32 k = 0; k < l->count; ++k)
                std::printf(" %d", l->entries[k]);
            std::printf("\n");
        }
    }
    // The || binds before the ?:, so a file with a complete header gives 0 even when it has no
    // slots. Refused slots do not change the exit code.
    return r.elementCount || data.size() >= pxd::kHeaderSize ? 0 : 1;
}

const vwdata::FormatRegistrar registrar({"pxd", probe, info, nullptr});

} // namespace
