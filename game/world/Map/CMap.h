#pragma once
// One loaded area of the world: its streamed 256-pixel blocks with their hit
// cells, the walls, the placements of characters, items, events and demos,
// the sprites, the camera, the darkness filters and the area to change to
// next. The area file is read one section per frame by loadStep(); blocks
// and bank images are read later, when the camera comes near them.
//
// One CMap exists at a time; the in-game scene owns it by shared pointer and
// everyone else reaches it through the map holder's weak reference. It runs
// on the main thread; the file manager's thread does the reads, and a
// section buffer is touched only once the file reports no read pending.

#include "Core/File/CFileHandle.h"
#include "Core/File/RefPtr.h"
#include "Core/Types.h"
#include "framework/WorldInterface/CharacterType.h"
#include "world/Map/DarknessFilter.h"
#include "world/Map/HitResult.h"
#include "world/Map/MapCamera.h"
#include "world/Map/MapJizoPoint.h"
#include "world/Map/MapLightGrid.h"
#include "world/Map/MapLoadRequest.h"
#include "world/Map/MapLoadState.h"
#include "world/Map/MapPlacement.h"
#include "world/Map/MapSetSlots.h"
#include "world/Map/VlwkHeader.h"

#include <list>
#include <map>
#include <memory>
#include <string>
#include <vector>

class CCharacter;
class CEventDecision;
class CGraResource;
struct MapBlock;
struct MapHitCell;
struct MapImageEntry;
struct MapIndexEntry;
struct MapObjectRecord;
struct MapPlacementSet;
struct MapSpriteRecord;
struct MapWallIndexEntry;
struct MapWallSegment;
namespace mapplacement {
struct Window;
}

class CMap {
public:
    static constexpr u32 kNameSize = 32;
    static constexpr u32 kDarknessFilterSlots = 15;
    static constexpr const char* kFolder = "gamedata/";
    static constexpr const char* kFirstArea = "town.vlwk";

    // Opens "town.vlwk" unless a saved game is being continued (the in-game
    // scene then opens the saved area itself).
    CMap();
    // Stops every read into the map's buffers, then frees everything once,
    // whatever the load state.
    ~CMap();
    CMap(const CMap&) = delete;
    CMap& operator=(const CMap&) = delete;

    // Starts loading an area file of "gamedata/" (English uses the "_en"
    // variants of three areas). A file that cannot be used shows one message
    // naming it and loads as an empty area.
    void setFile(const char* name);
    // The rest of setFile once the file is open: the header is queued. Also
    // takes a handle opened elsewhere (a resident one in the fuzz target).
    void readFrom(RefPtr<CFileHandle> handle);
    // One step of the loader; once per frame.
    void loadStep();
    // Starts giving the area up: 10, 11, then 0.
    void unload();
    // Queues a read of `size` bytes at `offset` of the area file into `dst` on
    // queue 2; false when the file refuses it (nothing is queued then).
    bool readSection(void* dst, u32 offset, u32 size);

    // Running, and no block or image read waiting.
    bool isLoaded() const { return loadState == kMapRunning && loadRequests.empty(); }

    // Block streaming and bank images: the blocks near the camera are read,
    // those far from it given up, when the camera's centre block changes (or
    // always with `force`); `small` uses the small windows.
    void streamBlocks(bool force, bool small);
    void loadBlock(i32 x, i32 y);
    void unloadBlock(i32 x, i32 y);
    // The ready block's texture with a reference added; empty otherwise.
    RefPtr<CGraResource> getBlockTexture(i32 x, i32 y);
    void pushLoadRequest(const MapLoadRequest& request);
    void removeLoadRequests(const MapLoadRequest& request);
    // One pass each: at most one read is started per pass.
    void processLoadRequests();
    void processDeferredReleases();

    // Once per frame: streaming, one loader step, the darkness filters, then
    // the camera.
    void update();
    // Puts the camera on the followed character at once.
    void reset();
    void setCameraTarget(f32 x, f32 y);
    void setCameraMoveMode(i32 mode);
    // Presets 0 to 4; any other number changes nothing.
    void setZoomTargetByType(i32 preset);
    void setShakeMode(i32 mode);
    void setViewTargetCharacter(std::weak_ptr<CCharacter> character);
    // A change of the vertical position offset as the scroll moves (or, with
    // no movement, over `frames`).
    void setCameraOffsetYByMoveX(i32 y, i32 frames, i32 moveX);
    void setCameraOffsetYByMoveY(i32 y, i32 frames, i32 moveY);
    void endCameraOffsetByMove(f32 y);
    // The camera's position offset while it is enabled, else 0.
    f32 getCameraOffsetX() const;
    f32 getCameraOffsetY() const;

    // The area to change to next; null clears a part.
    void setNextMap(const char* name, const char* entry, i32 number);
    // Opens the next area; false when none is set.
    bool changeToNextMap();

    // Placements: the passes over a window in map pixels.
    void updateObjectPlacements(i32 x, i32 y, i32 w, i32 h);
    void updatePlacementSets(i32 x, i32 y, i32 w, i32 h);
    void updateItemPlacements(i32 x, i32 y, i32 w, i32 h);
    void updateSetItems(i32 x, i32 y, i32 w, i32 h);
    void chooseRandomVariants();
    // Creates the record's character; its id (-1 when none could be made).
    i32 spawnFromRecord(const MapObjectRecord* record);
    // The triggers and demos of every demo record, made anew on each call.
    void putDemoAllByFile();
    // Takes one placed object character away; its record is placed again
    // when it next lies in the window.
    void pushUnusedAndDeleteCharacter(CharacterType type, i32 id);
    // The object record a link names; null for -1 and for any link outside
    // the object records.
    const MapObjectRecord* objectLink(i32 link) const;
    MapObjectRecord* objectLink(i32 link);

    // Hit data. Points outside the grid, before the origin, not finite or
    // beyond +-2^30 lie in no block.
    bool isHit(f32 x, f32 y) const;
    i32 getSurfaceType(f32 x, f32 y) const;
    bool checkHitLine(f32 x1, f32 y1, f32 x2, f32 y2, f32 radius, i32 moverClass, HitResult& result);
    bool isHitLineEnds(f32 x1, f32 y1, f32 x2, f32 y2, f32 radius, i32 moverClass, HitResult& result) const;
    bool isHitLineLong(f32 x1, f32 y1, f32 x2, f32 y2) const;
    bool isHitSightLine(f32 x1, f32 y1, f32 x2, f32 y2) const;
    void buildLightGrid(i32 bx, i32 by);

    // Drawing and sprites.
    void updateSprites(i32 wx, i32 wy, i32 ww, i32 wh);
    void drawBlocks();
    void drawMapObjects();

    // Darkness filters.
    void setDarknessFilter(i32 id, i32 variant, f32 x, f32 y, i32 rotation, i32 param);
    void deleteDarknessFilter(i32 id, i32 variant);
    void fadeDarknessFilter(i32 id, i32 variant, i32 alpha, i32 frames);
    void stepDarknessFilters();
    void drawDarknessFilters();
    void clearDarknessFilters();

    char fileName[kNameSize] = {};
    MapLoadState loadState = kMapIdle;
    RefPtr<CFileHandle> file;
    u32 readCursor = 0;
    u8 imageBankHead[8] = {};
    std::map<i32, MapImageEntry*> images;
    u32 imageBankOffset = 0;
    u32 blockTableOffset = 0;
    VlwkHeader header;
    MapWallIndexEntry* wallIndex = nullptr; // start of the wall buffer
    MapWallSegment* wallSegments = nullptr; // inside the same buffer
    MapObjectRecord* objectRecords = nullptr;
    MapPlacementSet* placementSets = nullptr;
    MapSpriteRecord* spriteRecords = nullptr;
    MapIndexEntry* imageIndex = nullptr;
    MapIndexEntry* blockTable = nullptr;
    std::map<i32, MapBlock*> blocks;
    const MapWallSegment* lastHitSegment = nullptr;
    std::list<MapPlacement> demoPlacements;
    std::list<MapPlacement> unusedObjects;
    std::list<MapUsedPlacement> usedObjects;
    std::list<MapPlacementSet*> unusedSets;
    std::list<MapPlacementSet*> usedSets;
    std::list<MapPlacement> unusedItems;
    std::list<MapUsedPlacement> usedItems;
    std::list<MapPlacementSet*> unusedSetItems;
    std::list<MapPlacementSet*> usedSetItems;
    std::list<MapSpriteRecord*> spritesIdle;
    std::map<i32, MapSpriteRecord*> spritesActive;
    std::list<MapImageEntry*> deferredImageReleases;
    std::list<MapLoadRequest> loadRequests;
    std::list<i32> deferredBlockUnloads;
    i32 jizoCount = 0;
    std::vector<MapJizoPoint> jizoPoints;
    MapLightGrid lightGrid;
    MapCamera camera;
    char nextMapName[kNameSize] = {};
    char nextMapEntry[kNameSize] = {};
    u8 mapChanges = 1;
    u8 hideLoading = 0;
    DarknessFilter darknessFilters[kDarknessFilterSlots];
    i32 darknessFilterCount = 0;

private:
    // The camera's part of update.
    void stepCamera();
    void stepShake();
    void startOffsetByMove(i32 y, i32 frames, i32 move, bool horizontal);

    // Streaming.
    MapBlock* residentBlock(i32 x, i32 y) const;
    bool inGrid(i64 x, i64 y) const { return x >= 0 && y >= 0 && u64(x) < header.width && u64(y) < header.height; }
    void deleteBlock(i32 key);
    // One request; false when the pass ends with it. `drop` says it leaves the list.
    bool processBlockRequest(const MapLoadRequest& request, bool& drop);
    bool processImageRequest(const MapLoadRequest& request, bool& drop);
    void deleteImage(MapImageEntry* entry);
    // A buffer for a read or a decode, or null (logged once per map).
    u8* allocReadBuffer(u64 size);

    // Hit data: the walls of the block under a point, for the line tests.
    bool wallsAt(f32 x, f32 y, const MapWallSegment*& first, u32& count) const;
    const MapHitCell* cellAt(f32 x, f32 y, i32& dx, i32& dy) const;
    bool segmentActive(const MapWallSegment& s) const;

    void removeDarknessFilter(i32 slot);

    // Placements.
    void takeAwayObjects(std::list<MapUsedPlacement>& used, std::list<MapPlacement>& unused,
        const mapplacement::Window& window, bool items);
    void takeAwaySets(std::list<MapPlacementSet*>& used, std::list<MapPlacementSet*>& unused,
        const mapplacement::Window& window, bool items);
    template <class Fill>
    void placeSets(std::list<MapPlacementSet*>& unused, std::list<MapPlacementSet*>& used,
        const mapplacement::Window& window, Fill&& fill);
    MapSetSlots& slotsOf(const MapPlacementSet* set);
    i32 putItemOf(const MapObjectRecord& record);
    // A demo's record slot that holds the record links (or lets go of) the
    // record's character.
    void demoAttach(const MapObjectRecord* record, const std::shared_ptr<CCharacter>& character);
    void demoDetach(const MapObjectRecord* record);
    // The trigger, when it still exists, watches the character.
    static void setTriggerTarget(const std::weak_ptr<CEventDecision>& trigger,
        const std::shared_ptr<CCharacter>& character);
    // The event trigger a placed character carries.
    void putRecordTrigger(const MapObjectRecord& record, CCharacter& character);

    // The loader's steps; each returns true when the next state runs in the
    // same call.
    bool stepReadWalls();
    bool stepReadObjects();
    bool stepReadSets();
    bool stepReadSprites();
    bool stepReadBankHead();
    bool stepReadImageIndex();
    bool stepReadBlockTable();
    void stepUnloading();
    void stepReleasing();

    // Allocates `size` bytes (16-aligned) and reads them at the cursor, which
    // moves on; null (the area refused) when either fails.
    void* readArrayAtCursor(u64 size);
    // The area cannot be used: one message naming the file, then it loads on
    // as an empty area.
    void refuseArea(const char* why);
    // Logs once per load that the file holds a picture it cannot give.
    void reportBadPicture(const char* what);
    void clearLists();
    // Back to the start of a load with nothing held.
    void startOver();
    // Frees the section tables and every block and image entry still held.
    void freeSections();
    void freeBlocksAndImages();

    u8 m_headerBytes[VlwkHeader::kSize] = {};
    // The path asked for, for messages (fileName stays empty when it did not fit).
    std::string m_requestedPath;
    bool m_refused = false;
    bool m_badPictureReported = false;
    bool m_allocFailureLogged = false;
    // By set index.
    std::vector<MapSetSlots> m_setSlots;
};

// What the placement passes were given, for tests of the windows streaming
// hands them (pass 0 objects, 1 sets, 2 items, 3 set items); null normally.
extern void (*g_mapPlacementPassObserver)(i32 pass, i32 x, i32 y, i32 w, i32 h);
