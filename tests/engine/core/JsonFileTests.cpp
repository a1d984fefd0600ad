#include "engine/core/JsonFile.h"
#include "tests/engine/core/TempAssetFolder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>
#include <vector>

TEST(JsonFile, ReadsADocumentOrSaysWhichFileAndWhereItBreaks)
{
    struct Case
    {
        const char* name;
        const char* text;  // null: no file; "/": a folder in its place
        bool reads;
        std::vector<std::string> named;  // besides the file's path
    };
    const Case cases[] = {
        {"object", R"({"a": [1, 2], "b": {"c": null}})", true, {}},
        {"bare number", "42", true, {}},
        {"missing file", nullptr, false, {"file not found"}},
        {"folder instead of a file", "/", false, {"is a folder"}},
        {"empty file", "", false, {"not valid JSON", "line 1, column 1"}},
        {"cut short on the third line", "{\n  \"a\": 1,\n  \"b\": [", false, {"not valid JSON", "line 3, column 9"}},
        {"trailing comma", "[1, 2,]", false, {"not valid JSON", "line 1, column 7"}},
        {"text after the document", "{} x", false, {"not valid JSON", "line 1, column 4"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        TempAssetFolder folder;
        const std::string path = folder.Path() + "/data/file.json";
        if (c.text != nullptr && std::string(c.text) == "/")
            std::filesystem::create_directories(path);
        else if (c.text != nullptr)
            folder.Write("data/file.json", c.text);

        nlohmann::json out = "untouched";
        std::string error;
        EXPECT_EQ(Engine::JsonFile::Read(path, out, error), c.reads) << error;
        if (c.reads)
        {
            EXPECT_EQ(out, nlohmann::json::parse(c.text));
            continue;
        }
        EXPECT_EQ(out, "untouched") << "a failed read leaves the target as it was";
        EXPECT_EQ(error.rfind(path, 0), 0u) << error;
        for (const std::string& part : c.named)
            EXPECT_NE(error.find(part), std::string::npos) << error;
        EXPECT_EQ(error.find("json.exception"), std::string::npos) << "the library's own tag is left out: " << error;
    }
}
