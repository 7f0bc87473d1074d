// A stored block file on arbitrary bytes read through the file manager, as an
// archive entry: the whole content and a range, decoded as the reads
// complete, with the file cache off and then holding the stored copy. The
// first twelve bytes are the entry's content size and the range; the rest is
// the stored file. A read either fails or gives what a plain decode gives.
#include "FuzzFileMgr.h"
#include "FuzzFolder.h"
#include "FuzzSeed.h"
#include "QuietLog.h"

#include "Core/Decode/BlockFile.h"
#include "writers/BlockFileWriter.h"
#include "writers/QzcmpWriter.h"

#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

namespace {

const char* const kName = "gamedata/stored.bin";

u32 word(const uint8_t* p) { return u32(p[0]) | u32(p[1]) << 8 | u32(p[2]) << 16 | u32(p[3]) << 24; }

std::vector<u8> withWords(std::vector<u32> words, const std::vector<u8>& stored)
{
    std::vector<u8> out;
    for (u32 v : words)
        for (int i = 0; i < 4; ++i)
            out.push_back(u8(v >> (8 * i)));
    out.insert(out.end(), stored.begin(), stored.end());
    return out;
}

// Reads the whole content and the range through a handle; each result that
// succeeds must equal the plain decode of the same stored bytes.
void readThroughHandle(const uint8_t* stored, size_t storedSize, u32 contentSize, u32 offset, u32 length)
{
    RefPtr<CFileHandle> h;
    g_fileMgr->open(h, kName, 1, 1, 0, 0);
    vwfuzz::drainFiles();
    if (!h || !h->storedCompressed)
        std::abort();
    static std::vector<u8> scratch(kBlockScratchSize);
    if (h->readAll(0, true, nullptr, nullptr, nullptr)) {
        vwfuzz::drainFiles();
        if (h->getResult() >= 0 && h->data) {
            std::vector<u8> plain(contentSize);
            if (decompressBlocks(stored, storedSize, plain.data(), 0, contentSize, scratch.data()) != BlockStatus::Ok
                || std::memcmp(plain.data(), h->data, contentSize) != 0)
                std::abort();
        }
    }
    std::vector<u8> range(length);
    if (h->readRange(range.data(), offset, length, 0, nullptr, nullptr)) {
        vwfuzz::drainFiles();
        if (h->getResult() >= 0) {
            std::vector<u8> plain(length);
            if (decompressBlocks(stored, storedSize, plain.data(), offset, length, scratch.data()) != BlockStatus::Ok
                || plain != range)
                std::abort();
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    vwfuzz::quietEngineLog();
    vwfuzz::FuzzFolder::create(argc, argv);
    vwfuzz::makeManualFileMgr(false);
    if (!vwfuzz::seeding())
        return 0;
    std::vector<u8> content(6000);
    for (size_t i = 0; i < content.size(); ++i)
        content[i] = u8((i / 100) % 2 ? i * 13 : 'k');
    u32 index = 0;
    const std::vector<u8> file = tools::writeBlockFile(content, 2048, [&](const std::vector<u8>& piece) {
        return index++ % 2 ? tools::encodeQzcmpZlib(piece) : tools::encodeQzcmpLz(piece);
    });
    vwfuzz::writeSeed("blocks", withWords({u32(content.size()), 1500, 3000}, file));
    vwfuzz::writeSeed("one-block",
        withWords({3000, 0, 3000}, tools::writeOneBlockFile(3000, tools::encodeQzcmpLz(std::vector<u8>(content.begin(), content.begin() + 3000)))));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 12 || size > (1u << 20))
        return 0;
    const u32 contentSize = word(data) % (1u << 20);
    const u32 offset = word(data + 4);
    const u32 length = word(data + 8) % (1u << 20);
    const uint8_t* stored = data + 12;
    const size_t storedSize = size - 12;

    vwfuzz::FuzzFolder folder;
    vwfuzz::FuzzFolder::write("archive.bin", stored, storedSize);
    ArchiveRecord archive;
    archive.kind = ArchiveRecord::Named;
    archive.fd = ::open("archive.bin", O_RDONLY | O_CLOEXEC);
    if (archive.fd < 0)
        std::abort();
    ArchiveEntry entry;
    std::strncpy(entry.name, kName, sizeof entry.name - 1);
    entry.unpackedSize = contentSize ? contentSize : 1;
    entry.storedSize = static_cast<u32>(storedSize);
    archive.entries.push_back(entry);
    g_fileMgr->archives.push_back(archive);
    g_fileMgr->archiveSetId = 1;

    // A cache of this input's own: it keeps copies by name, and one kept from
    // an earlier input would answer for this file.
    g_fileCache = new CFileCache();
    for (bool cached : {false, true}) {
        g_fileCache->enabled.store(cached ? 1 : 0);
        readThroughHandle(stored, storedSize, entry.unpackedSize, offset, length);
    }
    vwfuzz::drainFiles();
    delete g_fileCache;
    g_fileCache = nullptr;
    ::close(archive.fd);
    g_fileMgr->archives.clear();
    g_fileMgr->archiveSetId = -1;
    return 0;
}
