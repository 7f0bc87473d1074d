#pragma once
// glibc's <math.h> declares the Bessel function ::jn (a POSIX extension), and a
// function and a namespace cannot share a name. Include this before any header
// that brings in <math.h> or <cmath>: it takes <math.h> in first with that one
// function renamed, so the namespace jn is free.
#ifndef _MATH_H
#define jn vw_posix_bessel_jn
#include <math.h>
#undef jn
#endif
