#pragma once
// A light carried by a character, registered by id with the character manager.

class CGhostLight {};
