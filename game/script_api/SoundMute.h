#pragma once

// While game flag 8 is set, the sound family starts no new sound effect;
// fades, stops and music go on.
bool soundEffectsMuted();
