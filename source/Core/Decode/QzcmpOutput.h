#pragma once
// The output side every decoder shares: the caller's buffer or a new one,
// and the clean-up rules on success and failure.

#include "Core/Decode/QzcmpHeader.h"
#include "Core/Decode/QzcmpStatus.h"
#include "Core/Types.h"

class QzcmpOutput {
public:
    // `target` is the number of bytes the decoding will produce; a new buffer
    // is `target` rounded up to 4 bytes with `align`.
    QzcmpStatus open(u8** outData, u32 capacity, u32 target, u32 align);
    // Success hands the buffer over with *outSize = target (bytes the stream
    // did not reach are zero); failure frees or clears it.
    QzcmpStatus finish(QzcmpStatus status, u32 produced, u8** outData, u32* outSize);

    u8* data() const { return m_data; }
    u32 target() const { return m_target; }

private:
    u8* m_data = nullptr;
    u32 m_target = 0;
    u32 m_capacity = 0;
    bool m_owned = false;
};

// Reads the header, checks the type (printing the engine's wrong-type message
// when `announceWrongType`) and gives the header back.
QzcmpStatus qzcmpBegin(const u8* block, u32 blockSize, u32 type, bool announceWrongType, QzcmpHeader& header);
// The failure path before an output exists.
QzcmpStatus qzcmpFailEarly(QzcmpStatus status, u8** outData, u32* outSize);
