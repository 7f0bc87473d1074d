/*
 * Gives a recorded command its copy, move and destroy rules, built around one counted reference in
 * constBlock. Copying adds a reference, moving hands it over and nulls the source, and destruction
 * releases what is left. The payload union travels as raw bytes, so none of this looks at the
 * opcode.
 */
#include "Graphics/DrawContext/DrawCommand.h"

#include "Graphics/CGraConstBlock.h"

#include <cstring>
#include <utility>

namespace {
// The payload's bytes whichever member is in use (all start at the same place).
void copyPayload(DrawPayloadTargets* to, const DrawPayloadTargets* from)
{
    // The targets member spans the whole union: seven pointers are 56 bytes on a 64-bit build,
    // against 32 for the draw payload.
    std::memcpy(static_cast<void*>(to), from, sizeof *to);
}
} // namespace

DrawCommand::DrawCommand()
    : opcode(0), sequence(0), targets{}, completion(nullptr), completionArgument(nullptr), constBlock(nullptr),
      vertexLayout(0)
{
}

DrawCommand::DrawCommand(const DrawCommand& o)
    : opcode(o.opcode), sequence(o.sequence), targets{}, completion(o.completion),
      completionArgument(o.completionArgument), state(o.state), mesh(o.mesh), constBlock(o.constBlock),
      vertexLayout(o.vertexLayout)
{
    copyPayload(&targets, &o.targets);
    if (constBlock)
        constBlock->addRef();
}

DrawCommand::DrawCommand(DrawCommand&& o) noexcept
    : opcode(o.opcode), sequence(o.sequence), targets{}, completion(o.completion),
      completionArgument(o.completionArgument), state(o.state), mesh(std::move(o.mesh)), constBlock(o.constBlock),
      vertexLayout(o.vertexLayout)
{
    copyPayload(&targets, &o.targets);
    // Otherwise the source's destructor would release the reference that this command now owns.
    o.constBlock = nullptr;
}

DrawCommand& DrawCommand::operator=(const DrawCommand& o)
{
    if (this != &o) {
        // The copy takes its reference before the move below releases the old one, so a block
        // shared by both commands cannot die in between.
        DrawCommand copy(o);
        *this = std::move(copy);
    }
    return *this;
}

DrawCommand& DrawCommand::operator=(DrawCommand&& o) noexcept
{
    // A self-move would release the block and then null the pointer to it.
    if (this != &o) {
        if (constBlock)
            constBlock->release();
        opcode = o.opcode;
        sequence = o.sequence;
        copyPayload(&targets, &o.targets);
        completion = o.completion;
        completionArgument = o.completionArgument;
        state = o.state;
        mesh = std::move(o.mesh);
        constBlock = o.constBlock;
        vertexLayout = o.vertexLayout;
        o.constBlock = nullptr;
    }
    return *this;
}

DrawCommand::~DrawCommand()
{
    if (constBlock)
        constBlock->release();
}

void DrawCommand::adoptConstBlock(CGraConstBlock* block)
{
    // No addRef here, since the caller's reference becomes the command's. Passing the block
    // already held therefore needs a second reference from the caller.
    if (constBlock)
        constBlock->release();
    constBlock = block;
}
