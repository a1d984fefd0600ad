#include "tests/support/TreePaths.h"

namespace TreePaths
{
    const char* AssetDir() { return BRAINSQUEEZE_TREE_ASSET_DIR; }
    const char* GameExecutable() { return BRAINSQUEEZE_TREE_EXE; }
}
