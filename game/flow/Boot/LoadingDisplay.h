#pragma once
// The loading display (object "6060" of "ch6060.pxd") that the boot scene
// and the in-game scene show while they load: built on the workers, the
// animation of the language from frame 0, at the screen centre.

class CDrawContext;
class PixieInstance;

namespace loadingdisplay {

void setUp(PixieInstance& display, CDrawContext* context);

} // namespace loadingdisplay
