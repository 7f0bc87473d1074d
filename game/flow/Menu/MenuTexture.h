#pragma once
// The loaded pictures a menu screen shows beside its animations: looked up
// by name among the loaded resources ("name.tga") and held by one reference
// while the screen shows them. The boot scene loads them; a picture that is
// not loaded is null and the screen draws nothing in its place.

#include <string>

class CTextureFile;

namespace menutexture {

// Takes a reference on the loaded "<name>.tga"; null when it is not loaded.
CTextureFile* take(const std::string& name);
// Gives the reference back and forgets the picture (nothing for null).
void giveBack(CTextureFile*& file);

} // namespace menutexture
