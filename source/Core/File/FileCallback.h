#pragma once

// A completion: a plain function of one argument.
using FileCallback = void (*)(void*);
