#pragma once
// What every scene draws of the items over its picture: the item wheel when
// it is open and the first of the item-gain popups.

namespace itemwheeldraw {

void drawWheelAndFirstGain();

} // namespace itemwheeldraw
