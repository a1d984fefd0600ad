// Builds the shared precompiled header; the targets reuse it.
#include "cmake/Precompiled.h"
