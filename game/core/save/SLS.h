#pragma once

struct SaveLoadData;

// Shortcut to the save tree and to an immediate write.
class SLS
{
public:
    static SaveLoadData* Data();
    static void Save();
};
