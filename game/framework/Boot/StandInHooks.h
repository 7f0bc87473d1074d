#pragma once
// STAND-IN: fills the start-up, frame and shut-down hooks that no service has
// claimed yet (the draw context, the utility drawing, the Pixie runtime and
// its textures), so the stand-in boot scene runs on the real services. A hook
// already set is left as it is. Goes when every service registers its own.

void installStandInHooks();
