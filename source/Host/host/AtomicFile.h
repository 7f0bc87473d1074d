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
} // namespace host::test
