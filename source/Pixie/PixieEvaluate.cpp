/*
 * Evaluates in two passes over the frame arrays. The walk lists the parts and appends their nodes;
 * then the nodes are composed and each listed part takes its geometry from its finished node.
 */
#include "Pixie/PixieEvaluate.h"

#include "Pixie/PixieDrawNode.h"
#include "Pixie/PixieEvaluateGeometry.h"
#include "Pixie/PixieEvaluateTransform.h"
#include "Pixie/PixieEvaluateWalk.h"
#include "Pixie/PixieInstance.h"
#include "Pixie/PixieObjectElement.h"
#include "Pixie/PixieRecords.h"
#include "Pixie/PixieTimeline.h"

void pixieEvaluateParts(PixieInstance& in, bool advanceNested)
{
    if (!in.object || !in.animation || !in.parts || !in.nodes || in.nodeCount < 1)
        return;
    // Nested objects advance with the instance's effective speed.
    const f32 speed = (!advanceNested || (in.control & kPixiePauseBits))
        ? 0.0f
        : pixieSaneSpeed(pixieSaneSpeed(in.speed) * g_pixieTimeScale);
    PixieTreeWalk walk(in, speed);
    PixiePartList list;
    list.parts = in.parts;
    list.count = in.partCount;
    list.capacity = in.partCapacity;
    PixieEvalContext root;
    root.frame = in.frame;
    root.parent = in.nodes[0];
    // Keys of nested states add the enclosing key to a part node's address, so the outermost tree
    // starts from 0.
    in.nestedKey = 0;
    walk.walkTree(*in.object, in.animation->rootPart, root, list);
    in.partCount = list.count;

    // Must follow the walk, which may have replaced in.nodes with a larger array, and precede the
    // geometry, which reads world matrices and colours.
    pixieComposeNodes(in.nodes, in.nodeCount);
    const f32* rootWorld = in.nodes[0]->world;
    for (i32 i = 0; i < in.partCount; ++i)
        pixiePartGeometry(*in.parts[i], rootWorld);
}
