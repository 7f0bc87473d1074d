#pragma once
// Replacing a file so that it is either the old or the new content, never a
// mix: write a temporary file beside it, check every byte went out, flush it
// to the disk, rename it over the old name and flush the folder.

#include <cstddef>
#include <string>

namespace host {

// True when the new content is in place. On failure the old file is untouched
// and the temporary file removed. `failBeforeRename` simulates a failed write.
bool writeFileAtomically(const std::string& path, const void* data, std::size_t size, bool failBeforeRename = false);

} // namespace host

namespace host::test {
// The next `count` atomic writes fail after the temporary file is written and
// before the rename, as a full disk or a kill at that moment would.
void failNextAtomicWrites(int count);

// The moments of an atomic write at which a test can have the process killed.
enum class AtomicWriteKillPoint {
    None,
    AfterOpen,        // the temporary file exists, empty
    AfterHalf,        // half the bytes are in the temporary file
    AfterFlush,       // every byte is in the temporary file, flushed
    AfterRename,      // the new file has its name, the folder not flushed
    AfterFolderFlush, // the write is complete
};
// The next atomic write to a file named `fileName` (the last part of its
// path) sends the process SIGKILL at `point`, as a power cut or a kill from
// outside would end it there. None disarms it.
void killAtAtomicWritePoint(AtomicWriteKillPoint point, const std::string& fileName);
// The point named as in the test mode's setting ("after-open", "after-half",
// "after-flush", "after-rename", "after-folder-flush"); false for another name.
bool atomicWriteKillPointNamed(const std::string& name, AtomicWriteKillPoint& point);
} // namespace host::test
