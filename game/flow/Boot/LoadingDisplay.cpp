/*
 * Puts a loading animation into its starting state; language 0 takes animation 101 and the others
 * 100, and 480, 272 is half of 960 x 544.
 */
#include "flow/Boot/LoadingDisplay.h"

#include "Pixie/PixieInstance.h"
#include "framework/Data/Language.h"

namespace loadingdisplay {

void setUp(PixieInstance& a, CDrawContext* context)
{
    a.ownerDriven = 0;
    a.setAnimation(g_language == 0 ? 101 : 100, false);
    a.setFrame(0);
    a.scaleX = a.scaleY = 1.0f;
    a.x = 480.0f;
    a.y = 272.0f;
    a.depth = 0.0f;
    a.control |= 1;
    a.drawContext = context;
}

} // namespace loadingdisplay
