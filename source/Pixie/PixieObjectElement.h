#pragma once
// An animated object: its animations, their timelines and part trees, and the
// records the part keyframes refer to. The tables are decoded and checked
// when the file is parsed; a record that any index would read outside the
// data, or a part tree that loops or reaches a part twice, makes no object at all.

#include "Pixie/PixieElement.h"
#include "Pixie/PixieRecords.h"

#include <vector>

class PixieObjectElement : public PixieElement {
public:
    static PixieObjectElement* create(RefPtr<CFileHandle> file, const u8* data, u32 dataSize, u32 recordOffset,
        u32 elementCount, PixieResource* resource);

    // Passed on to every referenced element except this object.
    void request(u8 keep) override;
    void drop() override;
    void tick() override {}

    // The animation with that number (the records are sorted by number), or null.
    const PixieAnimation* findAnimation(u16 number) const;

    const u8* header = nullptr;
    const PixieAnimation* animations = nullptr;
    const PixieKeyframe* keyframes = nullptr;
    const PixiePartNode* partNodes = nullptr;
    const PixiePartKeyframe* partKeyframes = nullptr;
    const PixieSecondTextureRecord* secondTextures = nullptr;
    const PixieMesh* meshes = nullptr;
    const PixieMarkerRecord* markers = nullptr;
    const u8* eventArea = nullptr; // up to the end of the data
    const i32* references = nullptr; // -1 none
    u32 animationCount = 0;
    u32 keyframeCount = 0;
    u32 partNodeCount = 0; // nodes 0..count-1 are decoded (those a tree reaches are valid)
    u32 partKeyframeCount = 0;
    u32 secondTextureCount = 0;
    u32 meshCount = 0;
    u32 markerCount = 0;
    u32 eventAreaSize = 0;
    u32 referenceCount = 0;
    PixieResource* resource = nullptr;

private:
    PixieObjectElement(RefPtr<CFileHandle> file, const u8* record, u32 recordOffset);

    std::vector<PixieAnimation> m_animations;
    std::vector<PixieKeyframe> m_keyframes;
    std::vector<PixiePartNode> m_partNodes;
    std::vector<PixiePartKeyframe> m_partKeyframes;
    std::vector<PixieSecondTextureRecord> m_secondTextures;
    std::vector<PixieMesh> m_meshes;
    std::vector<PixieMarkerRecord> m_markers;
    std::vector<i32> m_references;

    friend class PixieObjectParser;
};
