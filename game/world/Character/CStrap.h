#pragma once
// The strap drawn from a character to another (a lead, a rope); owned by the
// character it starts from.

class CStrap {};
