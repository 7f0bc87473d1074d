/*
 * Frees an owned buffer and clears ownership, so another holder's destructor skips it.
 */
#include "Pixie/PixieFileBytes.h"

#include "Core/Memory/juniper/jnMemory.h"

PixieFileBytes::~PixieFileBytes()
{
    if (!m_file || !m_file->ownsBuffer)
        return;
    jn::memory::free(m_file->data);
    m_file->data = nullptr;
    m_file->ownsBuffer = 0;
}
