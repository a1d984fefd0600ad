#pragma once

// Where this build's source assets and game executable are. The paths differ from clone to clone,
// so they are compiled into one small library: the tests and benchmarks that use them then build
// the same everywhere, and a fresh clone reuses their compiler-cache entries.
namespace TreePaths
{
    const char* AssetDir();
    const char* GameExecutable();
}
