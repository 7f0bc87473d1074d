// The character's animation: which file it comes from, the instance made of
// it with its light-mask parts, and the player's costumes.

#include "world/Character/CCharacter.h"

#include "Pixie/PixieMgr.h"
#include "Pixie/PixieNameKey.h"
#include "Pixie/PixieSystem.h"
#include "framework/GraResTable/CGraResTable.h"
#include "framework/GraResTable/GameShaders.h"
#include "framework/Resource/CResourceMgr.h"
#include "framework/Resource/RequestShared.h"
#include "framework/ResourceFiles/CCharaAnimFile.h"
#include "world/Character/GameFlag.h"
#include "world/CharacterMgr/CCharacterMgr.h"
#include "world/Map/MapBytes.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr u32 kRecordAnimation = 0xD0;
constexpr u32 kFileNameSize = 32;
constexpr i32 kBlendPresets = 6;
constexpr const char* kMaskFilterPart = "MSK_FILT";
constexpr const char* kNoFilterPart = "NOT_FILT";
constexpr i32 kCostumeFlag = 18674;
constexpr const char* kPlayerObject = "2000";
constexpr const char* kCostumeOneObject = "43380";

constexpr const char* kCostumeParts[] = {"2000_0", "2000_1_1", "2000_1_2", "2000_2_1", "2000_2_2", "2000_3_1",
    "2000_3_2", "2000_4_1", "2000_4_2", "2000_6_1", "2000_6_2", "2000_7_1", "2000_8_1", "2000_9_1"};

bool inLzsPackRange(i32 n) { return n >= 1000 && n < 5000; }

// Numbers whose animations ship in the compressed pack when the character
// table vouches for them.
bool inListedLzsRanges(i32 n)
{
    return inLzsPackRange(n) || (n >= 10000 && n < 15000) || (n >= 40000 && n < 50000);
}

void formatFileName(char (&name)[kFileNameSize], i32 n, bool lzs)
{
    std::snprintf(name, sizeof name, lzs ? "%d.lzs" : "ch%d.pxd", n);
}

CCharaAnimFile* findLiveFile(const char* name)
{
    return g_resourceMgr ? dynamic_cast<CCharaAnimFile*>(g_resourceMgr->find(name)) : nullptr;
}

i32 costumeOf(i32 resourceId)
{
    switch (resourceId) {
    case 2010:
    case 49020:
    case 49022:
        return 1;
    case 2200:
    case 49011:
    case 49013:
        return gameFlagOn(kCostumeFlag) ? 40 : 20;
    case 2210:
    case 49010:
    case 49012:
        return gameFlagOn(kCostumeFlag) ? 41 : 21;
    default:
        return 0;
    }
}

i32 playerGroupOf(i32 resourceId)
{
    const bool first = resourceId == 2000 || resourceId == 2010 || (resourceId >= 49020 && resourceId <= 49023);
    return first ? 1 : 2;
}

} // namespace

void CCharacter::holdAnimFile(CCharaAnimFile* file)
{
    if (file)
        file->refs += 1;
    if (animFile)
        animFile->refs -= 1;
    animFile = file;
}

void CCharacter::loadStart()
{
    const u8* record = g_charMgr ? g_charMgr->findCharacterRecord(resourceId) : nullptr;
    char name[kFileNameSize] = {};
    bool lzs = false;
    if (record) {
        const i32 recordAnimation = mapbytes::i32At(record, kRecordAnimation);
        if (animeId == 0 && recordAnimation != 0)
            animeId = recordAnimation;
        const i32 n = animationFileNumber();
        lzs = inListedLzsRanges(n);
        formatFileName(name, n, lzs);
    } else {
        lzs = inLzsPackRange(resourceId);
        formatFileName(name, resourceId, lzs);
    }
    if (CCharaAnimFile* live = findLiveFile(name)) {
        holdAnimFile(live);
        return;
    }
    if (!g_resourceMgr || !g_graResTable)
        return;
    // The request's one count is the character's. A live resource of another
    // class holding the name refuses it: the fresh file is deleted, the count
    // taken on the other given back, and the character ends without a file,
    // as one whose file is missing.
    CCharaAnimFile* file = requestShared(name, new CCharaAnimFile(i32(g_graResTable->nextTextureId++), lzs));
    if (animFile)
        animFile->refs -= 1;
    animFile = file;
}

void CCharacter::set()
{
    char name[kFileNameSize] = {};
    if (animeId == 0)
        formatFileName(name, resourceId, inLzsPackRange(resourceId));
    else
        formatFileName(name, animeId, inListedLzsRanges(animeId));
    CCharaAnimFile* live = findLiveFile(name);
    holdAnimFile(live);
    if (!live || !live->loaded)
        return;
    char object[kFileNameSize] = {};
    std::snprintf(object, sizeof object, "%d", animeId >= 1 ? animeId : resourceId);
    loadLast(object);
}

void CCharacter::loadLast(const char* name)
{
    // The part name as an 8-character key.
    char key[9] = {};
    if (name)
        std::strncpy(key, name, 8);
    objectKey = makeNameKey(key);
    // The new instance has been given no animation yet.
    pixie.reset();
    pixieAnimation = -1;
    if (animFile && g_pixieMgr)
        g_pixieMgr->createInstance(&pixie, animFile->id, objectKey);
    if (PixieInstance* p = pixie.get()) {
        // The mask part is drawn through the filter, the plain part without it.
        const u64 maskPart = makeNameKey(kMaskFilterPart);
        const u64 plainPart = makeNameKey(kNoFilterPart);
        if (g_charMgr)
            if (RefPtr<CGraResource> filter = g_charMgr->getFilterTexture()) {
                p->setPartFilterTexture(maskPart, filter);
                p->setPartFilterTexture(plainPart, filter);
            }
        // The character's programs for every blend preset.
        if (g_graResTable)
            for (i32 preset = 0; preset < kBlendPresets; ++preset) {
                p->setPartProgram(maskPart, 0, u32(preset), g_graResTable->getShader(kProgramPartFiltered + preset));
                p->setPartProgram(plainPart, 0, u32(preset), g_graResTable->getShader(kProgramPartMask + 3));
            }
        // The animation asked for before the file was in.
        if (animation >= 0)
            setAnimation(animation, false);
    }
    // A new instance is shown, whatever its distance.
    hiddenByDistance = 0;
    if (PixieInstance* p = pixie.get())
        p->ownerDriven = 0;
    applyCostume();
}

void CCharacter::applyCostume()
{
    const bool playerSet = objectKey == makeNameKey(kPlayerObject);
    const bool costumeOne = objectKey == makeNameKey(kCostumeOneObject);
    if (playerSet || costumeOne) {
        costume = playerSet ? costumeOf(resourceId) : 1;
        char variant[16] = {};
        std::snprintf(variant, sizeof variant, costume < 10 ? "0%d" : "%d", costume);
        if (PixieInstance* p = pixie.get()) {
            for (const char* part : kCostumeParts)
                p->variantChoices[makeNameKey(part)] = makeNameKey(variant);
            p->requestVariantTextures(0);
        }
    }
    if (type == VW_CHARACTER_TYPE_PLAYER && g_charMgr)
        g_charMgr->playerGroup = playerGroupOf(resourceId);
}

bool CCharacter::getLocator(const char* name, f32* outX, f32* outY, f32* outZ) const
{
    const PixieInstance* p = pixie.get();
    if (!p)
        return false;
    PixieLocator at;
    const auto it = p->locators.find(makeNameKey(name));
    if (it != p->locators.end())
        at = it->second;
    *outX = at.x;
    *outY = at.y;
    *outZ = at.depth;
    return true;
}
