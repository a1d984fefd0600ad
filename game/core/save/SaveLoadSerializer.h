#pragma once

#include <string>

struct SaveLoadData;

// Reads and writes the stored document: compact JSON, members in declaration order, each
// stored value as {"Value": ...}.
class SaveLoadSerializer
{
public:
    static std::string Serialize(const SaveLoadData& data);

    // Reads text into a default-built tree: present keys overwrite defaults, missing keys keep
    // them, unknown keys are ignored, list entries are appended. Returns false with a message
    // saying what is wrong (and where) when the text is not a document of this tree; the tree
    // may then be partly filled and should be discarded.
    static bool Deserialize(const std::string& text, SaveLoadData& data, std::string& error);
};
