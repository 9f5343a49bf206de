#pragma once

#include "support/ProcessStateGuard.h"

/** Puts the current palette and the editor's hooks back when a test that changes them part-way
    through wants them back before it ends (every test ends with them restored anyway). */
using PaletteGuard = ProcessStateGuard;
