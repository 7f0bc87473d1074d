// Part-tree evaluation: interpolation kinds, the walk's order and bounds,
// element resolution, nesting, transforms, colours, quads, meshes and regions.
#include "PixieEvaluateFixture.h"

#include "Pixie/PixieEvaluateInterp.h"
#include "Pixie/PixieRecords.h"

#include <cmath>

using namespace pixietest;
using tools::PxdAnimation;
using tools::PxdFile;
using tools::PxdPart;
using tools::PxdPartKeyframe;

namespace {

// Describes small animation files in code, evaluates an instance at a chosen frame and checks the
// parts, nodes, vertices, colours and regions that come out. The fixture's evaluate() writes the
// file, loads it, creates the instance, picks the animation and updates it once; again() repeats
// just the update. Tests that must change the instance before its first update, such as its
// position, colour or variant choices, do the loading themselves and then call again(). Elements
// are referred to by index with textures numbered after the objects, lists and variant sets, so
// the index of "tex" depends on how many of those a file has.
constexpr i32 kTex = 1; // the texture's index in oneObject()

TEST(PixieInterpolation, EachKindWeighsTheLaterKeyAsItsCurveSays)
{
    // u is t / span, and p is the share of the later key: 0 gives the earlier key and 1 the later
    // one.
    struct Case {
        u8 kind;
        u32 param;
        f32 t;
        i32 span;
        f32 p;
    };
    // For kinds 3 and 4 the exponent is 1 + param / 10, so 10 squares and 5 gives a power of 1.5.
    // For kind 6 with parameter 1 the weight is 2^u - 1, 0.414 at u = 0.5; kind 5 is its mirror
    // image, 1 - 0.414 = 0.586. A span of 0 must give 0 and not divide.
    const Case cases[] = {
        {0, 0, 5, 10, 0.0f},            // inherited to nothing: key A
        {1, 0, 5, 10, 0.0f},            // held
        {2, 0, 5, 10, 0.5f},            // linear
        {2, 0, 5, 0, 0.0f},             // equal key frames
        {3, 0, 5, 10, 0.5f},            // ease out with parameter 0 is linear
        {3, 10, 5, 10, 0.75f},          // 1 - (1 - u)^2
        {4, 10, 5, 10, 0.25f},          // u^2
        {4, 5, 4, 10, std::pow(0.4f, 1.5f)},
        {5, 1, 5, 10, 1.0f - (std::sqrt(2.0f) - 1.0f)},
        {6, 1, 5, 10, std::sqrt(2.0f) - 1.0f},
        {6, 3, 10, 10, 1.0f},
        {5, 0, 3, 10, 0.3f},            // parameter 0: the curves' limit, linear
        {6, 0, 3, 10, 0.3f},
        {7, 9, 2.5f, 10, 0.25f},        // unknown kinds are linear
        {255, 0, 1, 4, 0.25f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(pixieInterpWeight(c.kind, c.param, c.t, c.span), c.p, 1e-5f)
            << "kind " << int(c.kind) << " param " << c.param << " t " << c.t;
}

TEST(PixieInterpolation, ColourBytesAreTruncatedAndHeldWithinRange)
{
    // 12.7 becomes 12, so the fraction is dropped and not rounded. Values outside 0 to 255 stop at
    // the nearer end and do not wrap.
    const std::pair<f32, u8> cases[] = {{255.9f, 255}, {-0.3f, 0}, {12.7f, 12}, {300.f, 255}, {-40.f, 0}, {0.f, 0}};
    for (const auto& [value, expected] : cases)
        EXPECT_EQ(pixieClampByte(value), expected) << value;
    // Each byte of a packed colour blends on its own.
    EXPECT_EQ(pixieLerpColour(0x00FF10FFu, 0xFF0030FFu, 0.5f), 0x7F7F20FFu);
}

// The Done-when transform fixture: an instance placed and scaled, a parent
// part scaled, rotated and moved, and a child rotated by hundredths of a degree.
struct Xf {
    // Scale factors, a rotation in radians and a translation, as the test itself computes them.
    f32 sx, sy, r, tx, ty;
};
struct Pt {
    f32 x, y;
};
// The reference calculation: scale first, then rotate, then translate. With unequal scales,
// another order gives other points.
Pt apply(const Xf& f, Pt p)
{
    const f32 x = p.x * f.sx, y = p.y * f.sy;
    return {x * std::cos(f.r) - y * std::sin(f.r) + f.tx, x * std::sin(f.r) + y * std::cos(f.r) + f.ty};
}

TEST_F(PixieEvalTest, VerticesComposeScaleRotateTranslateDownTheTree)
{
    PxdPart arm = texPart("arm", kTex, 8, 4, 10, 20);
    PxdPartKeyframe& a = arm.keyframes[0];
    // Scales are percentages: 200 and 50 become the factors 2.0 and 0.5 in armXf below.
    a.scale[0] = 200;
    a.scale[1] = 50;
    a.rotation = 90;
    a.pivot[0] = 2;
    a.pivot[1] = 3;
    PxdPart hand = texPart("hand", kTex, 6, 2, 4, 0);
    PxdPartKeyframe& h = hand.keyframes[0];
    // Flag 0x04 changes the unit of the rotation: 4500 here is 45 degrees, while the arm, without
    // the flag, gives its 90 in whole degrees.
    h.flags = 0x04;
    h.rotation = 4500;
    h.pivot[0] = 1;
    h.pivot[1] = 1;
    arm.children = {hand};
    instance = nullptr;
    const PxdFile file = oneObject({animation(1, arm)});
    bytes = tools::writePxd(file);
    mgr->loadResource(7, files.open(bytes));
    mgr->createInstance(&instance, 7, makeNameKey("obj"));
    instance->setAnimation(1, false);
    // The placement has to be in the instance before again() updates it, because the vertices are
    // computed during that update.
    instance->x = 100;
    instance->y = 50;
    instance->scaleX = 1.5f;
    instance->scaleY = 0.5f;
    instance->rotation = 0.3f;
    again(0);

    const Xf root{1.5f, 0.5f, 0.3f, 100, 50};
    const Xf armXf{2.0f, 0.5f, 90 * 0.017453292f, 10, 20};
    const Xf handXf{1, 1, 45 * 0.017453292f, 4, 0};
    struct Expect {
        const char* name;
        f32 w, h, px, py;
        std::vector<Xf> chain; // innermost first
    };
    // A point of the hand passes through the hand, the arm and then the instance. The arm's pivot
    // is not in the chain: it shifts the arm's own corners but not its children.
    const Expect expects[] = {{"arm", 8, 4, 2, 3, {armXf, root}}, {"hand", 6, 2, 1, 1, {handXf, armXf, root}}};
    for (const Expect& e : expects) {
        const PixiePartState* s = part(e.name);
        ASSERT_NE(s, nullptr) << e.name;
        ASSERT_NE(s->vertices, nullptr);
        // Corners run top-left, top-right, bottom-left, bottom-right, measured from the pivot. For
        // the arm, 8 x 4 with pivot (2, 3), they are (-2, -3), (6, -3), (-2, 1) and (6, 1).
        const Pt corners[4] = {{-e.px, -e.py}, {e.w - e.px, -e.py}, {-e.px, e.h - e.py}, {e.w - e.px, e.h - e.py}};
        for (int i = 0; i < 4; ++i) {
            Pt p = corners[i];
            for (const Xf& f : e.chain)
                p = apply(f, p);
            EXPECT_NEAR(s->vertices[i].x, p.x, 1e-4f) << e.name << " vertex " << i;
            EXPECT_NEAR(s->vertices[i].y, p.y, 1e-4f) << e.name << " vertex " << i;
            EXPECT_FLOAT_EQ(s->vertices[i].z, 0.0f);
        }
        // The part's origin is its pivot point, local (0, 0), carried through the same chain as
        // the corners.
        Pt origin{0, 0};
        for (const Xf& f : e.chain)
            origin = apply(f, origin);
        EXPECT_NEAR(s->originX, origin.x, 1e-4f) << e.name;
        EXPECT_NEAR(s->originY, origin.y, 1e-4f) << e.name;
    }
}

TEST_F(PixieEvalTest, TextureCoordinatesFollowTheSourceRectangleAndItsMirrors)
{
    struct Case {
        u8 flags;
        u32 entryWidth;
        f32 uL, uR, vT, vB;
    };
    // Source rectangle (4, 2, 8, 6) on a 16 x 16 texture.
    const Case cases[] = {
        {0x00, 0, 0.25f, 0.75f, 0.125f, 0.5f},
        {0x01, 0, 0.75f, 0.25f, 0.125f, 0.5f},
        {0x02, 0, 0.25f, 0.75f, 0.5f, 0.125f},
        {0x03, 0, 0.75f, 0.25f, 0.5f, 0.125f},
        // A width no source rectangle can address is taken as 256.
        {0x00, 40000, 4 / 256.f, 12 / 256.f, 0.125f, 0.5f},
    };
    for (const Case& c : cases) {
        PxdPart p = texPart("p", kTex, 8, 6);
        p.keyframes[0].rect[0] = 4;
        p.keyframes[0].rect[1] = 2;
        p.keyframes[0].flags = c.flags;
        PxdFile f = oneObject({animation(1, p)});
        // Only the width is overridden, so u is divided by another number while v still uses the
        // texture's 16 rows. An entry width of 0 leaves the texture's own width in use.
        f.textures[0].entryWidth = c.entryWidth;
        evaluate(f, 1, 0);
        const PixiePartState* s = part("p");
        ASSERT_NE(s, nullptr);
        // Vertices 0 and 2 share the left edge, and 0 and 1 the top edge.
        const f32 u[4] = {c.uL, c.uR, c.uL, c.uR};
        const f32 v[4] = {c.vT, c.vT, c.vB, c.vB};
        for (int i = 0; i < 4; ++i) {
            EXPECT_FLOAT_EQ(s->vertices[i].u, u[i]) << "flags " << int(c.flags) << " vertex " << i;
            EXPECT_FLOAT_EQ(s->vertices[i].v, v[i]) << "flags " << int(c.flags) << " vertex " << i;
        }
    }
}

TEST_F(PixieEvalTest, KeyframePairsInterpolatePositionAndRectangleByTheirKind)
{
    struct Case {
        u8 kind;
        f32 frame;
        f32 x;
        f32 width;
    };
    // Position goes from 0 to 10 and width from 4 to 8 between frames 0 and 10. Linear at 5 gives
    // 5 and 6; kind 4 with parameter 10 has weight 0.25 there and gives 2.5 and 5. Kind 0 holds
    // the first key, and past frame 10 the last key stays in force.
    const Case cases[] = {{2, 5, 5, 6}, {0, 5, 0, 4}, {2, 10, 10, 8}, {4, 5, 2.5f, 5}, {2, 14, 10, 8}};
    for (const Case& c : cases) {
        PxdPart p = texPart("p", kTex, 4, 4);
        p.keyframes[0].interpolation = c.kind;
        p.keyframes[0].interpParam = c.kind == 4 ? 10 : 0;
        // A copy of the first key, so that just the frame, the x position and the width differ
        // between the two.
        PxdPartKeyframe later = p.keyframes[0];
        later.frame = 10;
        later.position[0] = 10;
        later.rect[2] = 8;
        p.keyframes.push_back(later);
        evaluate(oneObject({animation(1, p)}), 1, c.frame);
        const PixiePartState* s = part("p");
        ASSERT_NE(s, nullptr);
        EXPECT_FLOAT_EQ(s->originX, c.x) << "kind " << int(c.kind) << " frame " << c.frame;
        // The right edge is the interpolated width.
        EXPECT_FLOAT_EQ(s->vertices[1].x - s->vertices[0].x, c.width) << "kind " << int(c.kind);
    }
}

TEST_F(PixieEvalTest, ColoursMultiplyDownTheTreeUnlessAPartOptsOut)
{
    struct Case {
        u32 instanceColour;
        u8 noInherit;
        u32 child; // RGBA, red in the low byte
    };
    // The child is red 128, green and blue 255, alpha 128, and its parent is (255, 128, 0).
    // Multiplied, that is red 80, green 80, blue 00, alpha 80 in hex. Opting out keeps the child's
    // own green and blue. Halving the instance alpha gives 128 * 128 / 255 = 64, which is hex 40.
    const Case cases[] = {
        {0xFFFFFFFFu, 0, 0x80008080u},
        {0xFFFFFFFFu, 1, 0x80FFFF80u},
        {0x80FFFFFFu, 0, 0x40008080u},
    };
    for (const Case& c : cases) {
        PxdPart parent = texPart("parent", kTex, 4, 4);
        for (int i = 0; i < 4; ++i) {
            parent.keyframes[0].red[i] = 255;
            parent.keyframes[0].green[i] = 128;
            parent.keyframes[0].blue[i] = 0;
        }
        PxdPart child = texPart("child", kTex, 4, 4);
        for (int i = 0; i < 4; ++i) {
            child.keyframes[0].red[i] = 128;
            child.keyframes[0].alpha[i] = 128;
        }
        child.keyframes[0].noColourInherit = c.noInherit;
        parent.children = {child};
        instance = nullptr;
        bytes = tools::writePxd(oneObject({animation(1, parent)}));
        mgr->loadResource(7, files.open(bytes));
        mgr->createInstance(&instance, 7, makeNameKey("obj"));
        instance->setAnimation(1, false);
        instance->colour = c.instanceColour;
        again(0);
        const PixiePartState* s = part("child");
        ASSERT_NE(s, nullptr);
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(s->vertexColours[i], c.child) << std::hex << c.instanceColour << " corner " << i;
            // The colour bytes in the vertices must agree with the packed colour of the same
            // corner, with byte 0 as the lowest.
            u32 packed = 0;
            for (int b = 0; b < 4; ++b)
                packed |= u32(s->vertices[i].colour[b]) << (8 * b);
            EXPECT_EQ(packed, c.child);
        }
    }
}

TEST_F(PixieEvalTest, APartIsListedAfterItsSiblingsAndChildrenAndNodesRunParentFirst)
{
    PxdPart a = texPart("a", kTex, 4, 4);
    PxdPart b = texPart("b", kTex, 4, 4);
    PxdPart c = texPart("c", kTex, 4, 4);
    PxdPart d = texPart("d", kTex, 4, 4);
    b.children = {d};
    a.children = {b, c};
    PixieInstance& in = evaluate(oneObject({animation(1, a)}), 1, 0);
    // The walk does a part's later siblings, then its children, then the part itself. For b that
    // means c, then d, then b, and a comes last because b and c are its children.
    EXPECT_EQ(listedNames(), (std::vector<std::string>{"c", "d", "b", "a"}));
    // Four parts and one more node, to which the topmost part can attach.
    ASSERT_EQ(in.nodeCount, 5);
    // With parents earlier in the array, one forward pass meets a parent's node before the nodes
    // that depend on it.
    for (i32 i = 1; i < in.nodeCount; ++i) {
        const PixieDrawNode* parent = in.nodes[i]->parent;
        bool before = false;
        for (i32 j = 0; j < i; ++j)
            before = before || in.nodes[j] == parent;
        EXPECT_TRUE(before) << "node " << i;
    }
}

TEST_F(PixieEvalTest, APartBeforeItsFirstKeyframeIsAbsentAndItsChildrenFollowItsParent)
{
    PxdPart top = texPart("top", kTex, 4, 4, 5, 5);
    PxdPart late = texPart("late", kTex, 4, 4, 100, 0);
    late.keyframes[0].frame = 10;
    PxdPart leaf = texPart("leaf", kTex, 4, 4, 1, 1);
    late.children = {leaf};
    top.children = {late};
    struct Case {
        f32 frame;
        bool lateListed;
        f32 leafX;
    };
    // While "late" is absent, the leaf sits at 5 + 1 = 6; once it is there, at 5 + 100 + 1 = 106.
    // Frame 9.9 shows that the fraction is not rounded up to reach the keyframe at 10.
    const Case cases[] = {{9, false, 6}, {9.9f, false, 6}, {10, true, 106}};
    for (const Case& c : cases) {
        evaluate(oneObject({animation(1, top)}), 1, c.frame);
        EXPECT_EQ(part("late") != nullptr, c.lateListed) << c.frame;
        const PixiePartState* s = part("leaf");
        ASSERT_NE(s, nullptr);
        EXPECT_FLOAT_EQ(s->originX, c.leafX) << c.frame;
        EXPECT_FLOAT_EQ(s->originY, 6) << c.frame;
    }
}

TEST_F(PixieEvalTest, OnlyNamedTexturedRegionOrMarkedPartsAreListed)
{
    // Unnamed: a texture part, an element-less part with a region, one with
    // a marker whose word is set, one whose marker word is 0, and a bare one.
    PxdPart root;
    root.keyframes.resize(1);
    PxdPart tex = texPart("", kTex, 4, 4);
    PxdPart region;
    region.keyframes.resize(1);
    region.keyframes[0].regionKind = 1;
    PxdPart marked;
    marked.keyframes.resize(1);
    marked.keyframes[0].marker = 1;
    PxdPart unmarked;
    unmarked.keyframes.resize(1);
    unmarked.keyframes[0].marker = 0;
    root.children = {tex, region, marked, unmarked};
    PxdFile f = oneObject({animation(1, root)});
    // A part's marker is an index into this table: marker 1 finds 5 and counts, marker 0 finds 0
    // and does not.
    std::get<tools::PxdObject>(f.elements[0]).markers = {0, 5};
    PixieInstance& in = evaluate(f, 1, 0);
    // Listed are the texture part, the region part and the marked part. The root and the unmarked
    // part are left out of the list, yet they still have nodes: five parts and one more make 6.
    EXPECT_EQ(in.partCount, 3);
    EXPECT_EQ(in.nodeCount, 6);
}

TEST_F(PixieEvalTest, ListEntriesVariantChoicesAndOutOfRangeIndicesResolve)
{
    // Element 0 is object "sub"; a list index outside the list selects it.
    tools::PxdObject sub;
    sub.name = "sub";
    sub.animations = {animation(1, texPart("subpart", 4, 4, 4))};
    tools::PxdObject obj;
    obj.name = "obj";
    PxdPart p = texPart("p", 2, 4, 4); // the list
    p.keyframes[0].rect[0] = 1;        // animation 1 when element 0 plays nested
    obj.animations = {animation(1, p)};
    PxdPart v = texPart("v", 3, 4, 4); // the variant set
    obj.animations.push_back(animation(2, v));
    PxdFile f;
    // The indices are 0 "sub", 1 "obj", 2 the list, 3 the variant set and 4 the texture. Both the
    // list's first entry and the "red" variant therefore lead to the texture.
    f.elements = {sub, obj, tools::PxdList{"list", {4, -1}}, tools::PxdVariantSet{"set", {{"red", 4}}}};
    f.textures.push_back(tools::pxdTexture32("tex", 16, 16, std::vector<u8>(16 * 16 * 4, 0xFF)));

    struct Case {
        u16 animation;
        i16 listIndex;
        const char* choice;
        const char* listed;
        bool textured;
    };
    const Case cases[] = {
        {1, 0, nullptr, "p", true},
        {1, 1, nullptr, "p", false},       // a negative entry shows nothing
        {1, 2, nullptr, "subpart", true},  // past the end: element 0
        {1, -1, nullptr, "subpart", true}, // negative: element 0
        {2, 0, "red", "v", true},
        {2, 0, "blue", "v", false},
        {2, 0, nullptr, "v", false},
    };
    for (const Case& c : cases) {
        PxdFile g = f;
        auto& o = std::get<tools::PxdObject>(g.elements[1]);
        // Changes the list index in animation 1 alone; the variant rows play animation 2 and do
        // not use it.
        o.animations[0].root.keyframes[0].listIndex = c.listIndex;
        instance = nullptr;
        bytes = tools::writePxd(g);
        mgr->loadResource(7, files.open(bytes));
        mgr->createInstance(&instance, 7, makeNameKey("obj"));
        // The choice has to be stored before the update, which is when the variant set is
        // resolved.
        if (c.choice)
            instance->variantChoices[makeNameKey("set")] = makeNameKey(c.choice);
        instance->setAnimation(c.animation, false);
        again(0);
        const PixiePartState* s = part(c.listed);
        ASSERT_NE(s, nullptr) << c.animation << " " << c.listIndex;
        // A named part is listed even when its element resolves to nothing, so the texture pointer
        // is what tells the outcomes apart.
        EXPECT_EQ(s->texture != nullptr, c.textured) << c.animation << " " << c.listIndex;
        if (c.animation == 2 && !c.choice) {
            EXPECT_EQ(instance->variantChoices.count(makeNameKey("set")), 1u); // looked up, so added empty
        }
    }
}

TEST_F(PixieEvalTest, AnObjectNestingItselfWithItsOwnAnimationIsNotPlayed)
{
    struct Case {
        u16 nestedNumber;
        bool played;
    };
    // Animation 1 is the one already playing, so it is refused; 2 is another animation of the same
    // object and plays; 9 does not exist.
    const Case cases[] = {{1, false}, {2, true}, {9, false}};
    for (const Case& c : cases) {
        PxdPart holder;
        holder.name = "holder";
        holder.keyframes.resize(1);
        holder.keyframes[0].element = 0; // the object itself
        // For a part whose element is an object, the first rectangle value is the number of the
        // animation to play, not a coordinate.
        holder.keyframes[0].rect[0] = i16(c.nestedNumber);
        evaluate(oneObject({animation(1, holder), animation(2, texPart("inner", kTex, 4, 4))}), 1, 0);
        EXPECT_EQ(part("inner") != nullptr, c.played) << c.nestedNumber;
        EXPECT_NE(part("holder"), nullptr);
        // A nested playback state is kept just for the case that really plays.
        EXPECT_EQ(instance->nestedStates.size(), c.played ? 1u : 0u) << c.nestedNumber;
    }
}

TEST_F(PixieEvalTest, NestedPartsTakeTheHostPriorityUnlessTheyKeepTheirOwn)
{
    for (i16 ownPriorities : {0, 1}) {
        PxdPart host;
        host.name = "host";
        host.keyframes.resize(1);
        host.keyframes[0].element = 1; // object "sub"
        host.keyframes[0].rect[0] = 1;
        // A non-zero fourth rectangle value lets the nested parts keep their own priorities.
        host.keyframes[0].rect[3] = ownPriorities;
        host.keyframes[0].priority = 7;
        host.keyframes[0].position[0] = 20;
        tools::PxdObject obj;
        obj.name = "obj";
        obj.animations = {animation(1, host)};
        // The outer tree has one part, but the nested ones go into the same list, so the declared
        // count has to make room for them too.
        obj.animations[0].partCount = 3;
        PxdPart hi = texPart("hi", 2, 4, 4, 1, 0);
        hi.keyframes[0].priority = -5;
        PxdPart lo = texPart("lo", 2, 4, 4, 2, 0);
        lo.keyframes[0].priority = 3;
        hi.children = {lo};
        tools::PxdObject sub;
        sub.name = "sub";
        sub.animations = {animation(1, hi)};
        PxdFile f;
        f.elements = {obj, sub};
        f.textures.push_back(tools::pxdTexture32("tex", 16, 16, std::vector<u8>(16 * 16 * 4, 0xFF)));
        evaluate(f, 1, 0);
        // Listed before the host; sorted by priority when they take the host's.
        const std::vector<std::string> order = ownPriorities ? std::vector<std::string>{"lo", "hi", "host"}
                                                             : std::vector<std::string>{"hi", "lo", "host"};
        EXPECT_EQ(listedNames(), order) << ownPriorities;
        EXPECT_EQ(part("hi")->priority, ownPriorities ? -5 : 7);
        EXPECT_EQ(part("lo")->priority, ownPriorities ? 3 : 7);
        // Nested parts hang below the host part's node.
        EXPECT_FLOAT_EQ(part("lo")->originX, 23);
    }
}

TEST_F(PixieEvalTest, NestedPlaybackFastForwardsToItsOffsetThenAdvancesWithTheInstance)
{
    // The nested timeline loops from its start at 0 back at frame 4 for ever;
    // its part moves one pixel per frame, so its x is the nested frame.
    struct Case {
        i16 offset;
        f32 hostFrame;
        f32 x[4]; // after 0, 1, 2 and 3 updates
    };
    const Case cases[] = {
        {0, 0, {0, 1, 2, 3}},
        {3, 0, {3, 4, 0, 1}}, // advancing meets the loop back at its own frame
        {1, 2, {3, 4, 0, 1}}, // two frames into the host keyframe count too
        {6, 0, {0, 1, 2, 3}}, // fast-forward loops back once past the last keyframe
        {7, 0, {1, 2, 3, 4}},
    };
    for (const Case& c : cases) {
        PxdPart host;
        host.name = "host";
        host.keyframes.resize(1);
        host.keyframes[0].element = 1;
        host.keyframes[0].rect[0] = 1;
        // The second rectangle value is the frame offset at which the nested animation starts.
        host.keyframes[0].rect[1] = c.offset;
        tools::PxdObject obj;
        obj.name = "obj";
        obj.animations = {animation(1, host)};
        // The host's timeline runs to 100, far beyond the few frames played here, so it does not
        // reach its own end and disturb the nested one.
        obj.animations[0].keyframes = {{0, 0, 0, 0}, {100, 0, 0, 0}};
        PxdPart mover = texPart("mover", 2, 4, 4);
        // Linear from x 0 at frame 0 to x 50 at frame 50, well past the loop at 4, so x reads
        // directly as the nested frame.
        mover.keyframes[0].interpolation = 2;
        PxdPartKeyframe end = mover.keyframes[0];
        end.frame = 50;
        end.position[0] = 50;
        mover.keyframes.push_back(end);
        tools::PxdObject sub;
        sub.name = "sub";
        sub.animations = {animation(1, mover)};
        sub.animations[0].keyframes = {{0, 1, 0, 0}, {4, 2, 0, 0}};
        PxdFile f;
        f.elements = {obj, sub};
        f.textures.push_back(tools::pxdTexture32("tex", 16, 16, std::vector<u8>(16 * 16 * 4, 0xFF)));

        evaluate(f, 1, c.hostFrame);
        for (int step = 0; step < 4; ++step) {
            // The first pass reads what evaluate() left. Later passes hand the instance its own
            // frame back, so the update is repeated without moving the host's playback elsewhere.
            if (step)
                again(instance->frame);
            const PixiePartState* s = part("mover");
            ASSERT_NE(s, nullptr);
            EXPECT_FLOAT_EQ(s->originX, c.x[step]) << "offset " << c.offset << " update " << step;
        }
    }
}

TEST_F(PixieEvalTest, MutuallyNestingObjectsStopAtTheNestingBound)
{
    // "obj" plays "sub", which plays "obj" again, and so on.
    auto nesting = [](i32 element, const char* name) {
        PxdPart p = texPart(name, 2, 4, 4);
        PxdPart host;
        host.keyframes.resize(1);
        // The child host is unnamed and has no texture, so it plays the other object without being
        // listed itself.
        host.keyframes[0].element = element;
        host.keyframes[0].rect[0] = 1;
        p.children = {host};
        return p;
    };
    tools::PxdObject obj;
    obj.name = "obj";
    obj.animations = {animation(1, nesting(1, "o"))};
    // A large count in both objects makes sure that the nesting bound stops the recursion and not
    // a full part list.
    obj.animations[0].partCount = 255;
    tools::PxdObject sub;
    sub.name = "sub";
    sub.animations = {animation(1, nesting(0, "s"))};
    sub.animations[0].partCount = 255;
    PxdFile f;
    f.elements = {obj, sub};
    f.textures.push_back(tools::pxdTexture32("tex", 16, 16, std::vector<u8>(16 * 16 * 4, 0xFF)));
    PixieInstance& in = evaluate(f, 1, 0);
    // Eight nested playbacks below the instance's own make nine levels, and each level lists its
    // one named part.
    EXPECT_EQ(in.nestedStates.size(), 8u);
    EXPECT_EQ(in.partCount, 9);
}

TEST_F(PixieEvalTest, AChildChainDeeperThanTheBoundStopsThere)
{
    PxdPart root = texPart("p0", kTex, 4, 4);
    // Walks down the tree as it is built. It must point at the stored child, since the next level
    // is added to that copy and not to the temporary.
    PxdPart* at = &root;
    for (int i = 1; i < 70; ++i) {
        at->children = {texPart("p" + std::to_string(i), kTex, 4, 4)};
        at = &at->children[0];
    }
    PixieInstance& in = evaluate(oneObject({animation(1, root)}), 1, 0);
    EXPECT_EQ(in.partCount, 65); // depths 0 to 64
    EXPECT_NE(part("p64"), nullptr);
    EXPECT_EQ(part("p65"), nullptr);
}

TEST_F(PixieEvalTest, APartListPastItsCapacityKeepsTheFirstParts)
{
    PxdPart root = texPart("a", kTex, 4, 4);
    root.children = {texPart("b", kTex, 4, 4), texPart("c", kTex, 4, 4), texPart("d", kTex, 4, 4)};
    PxdAnimation anim = animation(1, root);
    anim.partCount = 1; // room for two
    PixieInstance& in = evaluate(oneObject({anim}), 1, 0);
    // The walk lists d, c, b, a, so a list with two places ends up with d and c, and the root is
    // among the parts dropped.
    EXPECT_EQ(in.partCount, 2);
    EXPECT_EQ(listedNames(), (std::vector<std::string>{"d", "c"}));
}

TEST_F(PixieEvalTest, RegionsAreCornersOrACircleRelativeToTheInstance)
{
    struct Case {
        u8 kind;
        f32 region[8];
    };
    // An 8 x 4 part with pivot (4, 2) at (10, 0), scaled 200% across.
    const Case cases[] = {
        {1, {2, -2, 18, -2, 2, 2, 18, 2}},
        {2, {10, 0, 16, 16, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        PxdPart p = texPart("p", kTex, 8, 4, 10, 0);
        p.keyframes[0].pivot[0] = 4;
        p.keyframes[0].pivot[1] = 2;
        p.keyframes[0].scale[0] = 200;
        p.keyframes[0].regionKind = c.kind;
        instance = nullptr;
        bytes = tools::writePxd(oneObject({animation(1, p)}));
        mgr->loadResource(7, files.open(bytes));
        mgr->createInstance(&instance, 7, makeNameKey("obj"));
        instance->setAnimation(1, false);
        instance->x = 100;
        instance->y = 50;
        again(0);
        const PixiePartState* s = part("p");
        ASSERT_NE(s, nullptr);
        for (int i = 0; i < 8; ++i)
            EXPECT_NEAR(s->region[i], c.region[i], 1e-4f) << "kind " << int(c.kind) << " value " << i;
        // The origin does include the instance's place, 100 + 10, unlike the region values, which
        // would come out 100 and 50 larger if they did too.
        EXPECT_FLOAT_EQ(s->originX, 110);
        EXPECT_FLOAT_EQ(s->originY, 50);
    }
}

// A 2 x 2 mesh over an 8 x 8 rectangle; the middle grid point is moved and red.
tools::PxdMesh mesh2x2(i16 dx, i16 dy)
{
    // A 2 x 2 mesh has 3 x 3 grid points and then one centre for each of its 4 cells, 13 in all.
    // Index 4 is the middle of the grid, and x and y are offsets from its regular place.
    tools::PxdMesh m{2, 2, std::vector<tools::PxdMeshVertex>(13)};
    m.vertices[4].x = dx;
    m.vertices[4].y = dy;
    m.vertices[4].green = 0;
    m.vertices[4].blue = 0;
    return m;
}

TEST_F(PixieEvalTest, MeshesGiveTwelveVerticesPerCellOrNothingWhenTheyCannotBeDrawn)
{
    struct Case {
        const char* what;
        std::vector<tools::PxdMesh> meshes;
        // -2 is the test's own mark and is not written to the file, while -1 is written as the
        // later key's mesh index.
        i32 nextMesh; // -2: no next keyframe
        bool drawn;
        f32 middleX, middleY;
    };
    // The middle point rests at (4, 4), so an offset of (1, -1) gives (5, 3). Halfway to a mesh
    // that moves it by 2, the offset is 1, which gives (5, 4). Grids of different size have no
    // matching points to blend.
    const Case cases[] = {
        {"alone", {mesh2x2(1, -1)}, -2, true, 5, 3},
        {"towards a like grid", {mesh2x2(0, 0), mesh2x2(2, 0)}, 1, true, 5, 4},
        {"towards another grid", {mesh2x2(0, 0), tools::PxdMesh{1, 1, {}}}, 1, false, 0, 0},
        {"towards no mesh", {mesh2x2(0, 0)}, -1, false, 0, 0},
        {"without rows", {tools::PxdMesh{2, 0, {}}}, -2, false, 0, 0},
    };
    for (const Case& c : cases) {
        PxdPart p = texPart("m", kTex, 8, 8);
        p.keyframes[0].mesh = 0;
        p.keyframes[0].interpolation = 2;
        if (c.nextMesh != -2) {
            PxdPartKeyframe later = p.keyframes[0];
            later.frame = 10;
            later.mesh = c.nextMesh;
            p.keyframes.push_back(later);
        }
        PxdFile f = oneObject({animation(1, p)});
        std::get<tools::PxdObject>(f.elements[0]).meshes = c.meshes;
        evaluate(f, 1, 5);
        const PixiePartState* s = part("m");
        ASSERT_NE(s, nullptr) << c.what;
        // A mesh that cannot be drawn leaves the part in the list with null vertices, so whoever
        // draws the list has to check for that.
        EXPECT_EQ(s->vertices != nullptr, c.drawn) << c.what;
        if (!c.drawn)
            continue;
        ASSERT_NE(s->mesh, nullptr);
        // Twelve vertices are four triangles around the cell's centre, and 2 x 2 cells make 48.
        EXPECT_EQ(s->mesh->columns * s->mesh->rows * 12, 48u);
        // Cell (0, 0): top-left, top-right, centre, then top-right, bottom-right (the middle point).
        const PixieVertex& tl = s->vertices[0];
        const PixieVertex& middle = s->vertices[4];
        EXPECT_FLOAT_EQ(tl.x, 0);
        EXPECT_FLOAT_EQ(tl.y, 0);
        EXPECT_FLOAT_EQ(s->vertices[1].x, 4);
        EXPECT_FLOAT_EQ(s->vertices[2].x, 2);
        EXPECT_FLOAT_EQ(s->vertices[2].y, 2);
        EXPECT_FLOAT_EQ(middle.x, c.middleX) << c.what;
        EXPECT_FLOAT_EQ(middle.y, c.middleY) << c.what;
        // The texture coordinate belongs to the point's regular place, 4 of 16, although the
        // vertex itself has moved to x 5.
        EXPECT_FLOAT_EQ(middle.u, 4 / 16.f);
        EXPECT_EQ(middle.colour[0], 255);
        EXPECT_EQ(middle.colour[1], 0);
        EXPECT_EQ(tl.colour[1], 255);
        // The last vertex of the last cell is its centre.
        EXPECT_FLOAT_EQ(s->vertices[47].x, 6);
        EXPECT_FLOAT_EQ(s->vertices[47].y, 6);
    }
}

} // namespace
