#pragma once
// The statue-warp map: the region's map picture with the explored cells
// revealed, a marker on every found roadside statue, and a cursor that
// moves between them. The chosen statue's index (or -1 on cancel) goes back
// to the scripts through the menu manager's pageResult.

#include "Core/File/RefPtr.h"
#include "Core/Types.h"
#include "flow/Menu/CMenuAnimFile.h"
#include "flow/Menu/CMenuScreen.h"
#include "flow/Menu/MenuRect.h"
#include "world/Map/MapJizoPoint.h"

#include <map>

class CTextureFile;
class PixieInstance;

class CMapMenu : public CMenuScreen {
public:
    static constexpr i32 kAnims = 28;
    static constexpr i32 kFirstMarker = 4;
    static constexpr i32 kMoveFrames = 12;

    struct Pos {
        f32 x = 0, y = 0;
    };

    explicit CMapMenu(i32 initialPoint);
    ~CMapMenu() override;

    void init() override;
    void update() override;
    void draw() override;
    void term() override;

    // The statue's position on the map picture.
    Pos getPointMapPos(i32 index) const;
    // The statue nearest in the direction, favouring near ones and those
    // within 22.5 degrees; -1 for none within 60 degrees.
    i32 selectInDirection(f32 dx, f32 dy) const;
    // The marker slot of a statue index; outside 4-27 it has none.
    i32 markerSlot(i32 index) const { return region == 1006 ? index - 96 : index + 4; }
    void drawMap() const;

    i32 state = 0;
    i32 pendingState = -1;
    i32 initialPoint = -1;
    i32 selectedPoint = -1;
    i32 previousPoint = -1;
    // Copies, so that nothing here points into the area the scripts may replace.
    std::map<i32, MapJizoPoint> points;
    i32 viewX = 0, viewY = 0;
    i32 moveFrames = 0;
    i32 region = 1000;
    RefPtr<PixieInstance> anims[kAnims];
    CTextureFile* fullMapTexture = nullptr;
    CTextureFile* blankMapTexture = nullptr;
    f32 regionLeft = 0, regionTop = 0, regionWidth = 1, regionHeight = 1;
    MenuRect backRect;

private:
    void collectPoints();
    void enterState();
    void placeMarkers();
    void updateChoose();
    void moveTo(i32 index);
    void confirm(i32 index);
    // The view as the picture and markers use it.
    i32 drawnViewX() const;
    i32 drawnViewY() const;

    CMenuAnimFile m_file;
};
