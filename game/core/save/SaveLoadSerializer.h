#pragma once

#include <string>
#include <vector>

struct SaveLoadData;

// Reads and writes the stored document: compact JSON, each record's keys in the order its Reflect
// lists them, each stored value as {"Value": ...}.
class SaveLoadSerializer
{
public:
    static std::string Serialize(const SaveLoadData& data);
    // The same text written over out, reusing its capacity: once out has held a document, a
    // save of the same tree allocates nothing.
    static void SerializeInto(const SaveLoadData& data, std::string& out);

    // Reads text into a default-built tree: present keys overwrite defaults, missing keys keep
    // them, unknown keys are ignored, list entries are appended. Returns false with a message
    // saying what is wrong (and where) when the text is not a document of this tree; the tree
    // may then be partly filled and should be discarded.
    static bool Deserialize(const std::string& text, SaveLoadData& data, std::string& error);

    // Brings every value into the range its record gives (no negative coins or prices, a level
    // from 1, upgrade levels from 0 to maxUpgradeLevel, at most one worker of each kind and one
    // machine per taste). Returns one line per value changed, naming the field, the value read
    // and the value kept; empty when the document was already sound.
    static std::vector<std::string> Clamp(SaveLoadData& data, int maxUpgradeLevel);
};
