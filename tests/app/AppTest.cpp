#include "tests/app/AppTest.h"

#include "engine/storage/KeyValueStore.h"

#include <fstream>
#include <iterator>

AppProcess::Environment AppTest::Environment() const
{
    AppProcess::Environment environment;
    environment.Set["XDG_DATA_HOME"] = (Root() / "xdg").string();
    environment.Unset = {"BRAINSQUEEZE_ASSETS", "BRAINSQUEEZE_AD_SDK_KEY", "BRAINSQUEEZE_DEV_ACCESS_CODE"};
    return environment;
}

AppResult AppTest::Run(std::vector<std::string> arguments, std::chrono::milliseconds timeout) const
{
    return Run(std::move(arguments), Environment(), timeout);
}

AppResult AppTest::Run(std::vector<std::string> arguments, const AppProcess::Environment& environment, std::chrono::milliseconds timeout)
{
    AppResult result = AppProcess::Run(std::move(arguments), environment, timeout);
    ExpectNoSanitizerReport(result);
    return result;
}

void AppTest::ExpectNoSanitizerReport(const AppResult& result)
{
    // UndefinedBehaviorSanitizer prints "runtime error:" and by default lets the program continue,
    // so the exit code alone may not show it. The failure is non-fatal and the caller still gets
    // its result.
    for (const char* report : {"ERROR: AddressSanitizer", "ERROR: LeakSanitizer", "runtime error:"})
        if (result.Err.find(report) != std::string::npos)
            ADD_FAILURE() << "the game reported \"" << report << "\"\n" << result.Describe();
}

AppResult AppTest::RunHeadless(std::vector<std::string> arguments, const std::filesystem::path& dataDir) const
{
    arguments.insert(arguments.begin(), {"--headless", "--data-dir", dataDir.string()});
    return Run(std::move(arguments));
}

std::optional<std::string> AppTest::StoreString(const std::filesystem::path& dataDir, const std::string& key)
{
    std::filesystem::path file = dataDir / "save.db";
    if (!std::filesystem::exists(file))
        return std::nullopt;
    Engine::KeyValueStore store;
    std::string error;
    if (!store.Open(file.string(), &error))
    {
        ADD_FAILURE() << "cannot open " << file << ": " << error;
        return std::nullopt;
    }
    return store.GetString(key);
}

// The assertions return only from this function. A caller goes on after a failure, though the test
// is already marked as failed.
void AppTest::SetStoreString(const std::filesystem::path& dataDir, const std::string& key, const std::string& value)
{
    Engine::KeyValueStore store;
    std::string error;
    ASSERT_TRUE(store.Open((dataDir / "save.db").string(), &error)) << error;
    store.SetString(key, value);
    ASSERT_TRUE(store.Save()) << store.LastError();
}

// Binary mode keeps the bytes unchanged. A missing file reads as an empty string, so callers that
// need to tell the two apart must check first, as ReadJson does.
std::string AppTest::ReadText(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void AppTest::WriteText(const std::filesystem::path& file, const std::string& text)
{
    // An output stream does not create folders, and a test may write into a case folder that does
    // not exist yet.
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    ASSERT_TRUE(out.good()) << "cannot write " << file;
}

nlohmann::ordered_json AppTest::ReadJson(const std::filesystem::path& file)
{
    if (!std::filesystem::exists(file))
    {
        ADD_FAILURE() << file << " does not exist";
        return nullptr;
    }
    // Exceptions are off, so bad text comes back as a discarded value and is turned into a test
    // failure and null.
    nlohmann::ordered_json document = nlohmann::ordered_json::parse(ReadText(file), nullptr, false);
    if (document.is_discarded())
    {
        ADD_FAILURE() << file << " is not valid JSON";
        return nullptr;
    }
    return document;
}
