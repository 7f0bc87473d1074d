#pragma once
// A task that changes one property of a character over a number of frames;
// a character owns at most one per kind.

class CCharaMotion {};
