#include "engine/core/TextFile.h"
#include "game/core/save/SaveLoadData.h"
#include "game/core/save/SaveLoadSerializer.h"
#include "tests/support/TreePaths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace
{
    // Each NAME.json beside NAME.expected: a stored document (the long-played save of the shared
    // fixtures, and hand-made ones with missing keys, wrong types and values out of range) and what
    // the reader made of it, recorded from the reader and writer the game shipped with before the
    // schema was described once. Saved games in players' hands are these documents.
    std::filesystem::path DocumentFolder()
    {
        return std::filesystem::path(TreePaths::AssetDir()).parent_path() / "tests" / "game" / "core" / "save-documents";
    }

    // What loading a document gives: the reader's complaint, or the values brought into range and
    // the document written back. The fixes are sorted: the warning's order is not part of the save.
    std::string Outcome(const std::string& text)
    {
        SaveLoadData data;
        std::string error;
        if (!SaveLoadSerializer::Deserialize(text, data, error))
            return "error: " + error + "\n";
        std::vector<std::string> fixes = SaveLoadSerializer::Clamp(data, 10000);
        std::sort(fixes.begin(), fixes.end());
        std::string out = "read\n";
        for (const std::string& fix : fixes)
            out += "fix: " + fix + "\n";
        return out + "written: " + SaveLoadSerializer::Serialize(data) + "\n";
    }
}

TEST(SaveDocuments, EveryStoredDocumentReadsAndWritesAsBefore)
{
    std::vector<std::filesystem::path> inputs;
    for (const auto& entry : std::filesystem::directory_iterator(DocumentFolder()))
        if (entry.path().extension() == ".json")
            inputs.push_back(entry.path());
    std::sort(inputs.begin(), inputs.end());
    ASSERT_GE(inputs.size(), 30u) << DocumentFolder();
    for (const auto& input : inputs)
    {
        SCOPED_TRACE(input.filename().string());
        std::string text, expected, error;
        ASSERT_TRUE(Engine::TextFile::Read(input.string(), text, error)) << error;
        std::filesystem::path expectedPath = input;
        expectedPath.replace_extension(".expected");
        ASSERT_TRUE(Engine::TextFile::Read(expectedPath.string(), expected, error)) << error;
        EXPECT_EQ(Outcome(text), expected);
    }
}
