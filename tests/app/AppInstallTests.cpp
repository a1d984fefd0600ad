#include "tests/app/AppTest.h"

namespace
{
    class AppInstallTest : public AppTest
    {
    };

    namespace fs = std::filesystem;
}

TEST_F(AppInstallTest, AnInstalledCopyRunFromPathReadsTheAssetsBesideIt)
{
    fs::path install = Root() / "install";
    fs::create_directories(install);
    fs::path executable = install / "brainsqueeze";
    std::error_code linkError;
    fs::create_hard_link(BRAINSQUEEZE_EXE, executable, linkError);  // a symlink would point back at the build
    if (linkError)
        fs::copy_file(BRAINSQUEEZE_EXE, executable);
    fs::copy(BRAINSQUEEZE_ASSET_DIR, install / "assets", fs::copy_options::recursive);
    // Marks the installed assets, so the dump tells which ones were read.
    fs::path level = install / "assets" / "scenes" / "Level1.scene.json";
    nlohmann::ordered_json scene = ReadJson(level);
    scene["objects"].push_back({{"name", "InstalledCopy"}});
    WriteText(level, scene.dump(2));

    fs::path dump = Root() / "dump.json";
    AppProcess process({"--headless", "--frames", "120", "--data-dir", DataDir().string(), "--dump-state", dump.string()},
                       Environment());
    process.SetExecutable(executable.string(), "brainsqueeze");  // argv[0] as a shell gives it for a PATH lookup
    std::string error;
    ASSERT_TRUE(process.Start(&error)) << error;
    AppResult result = process.Wait();
    ExpectNoSanitizerReport(result);
    ASSERT_EQ(result.ExitCode, 0) << result.Describe();

    nlohmann::ordered_json state = ReadJson(dump);
    bool found = false;
    for (const auto& sceneState : state["scenes"])
        for (const auto& object : sceneState["objects"])
            found = found || object["name"] == "InstalledCopy";
    EXPECT_TRUE(found) << "the run did not read the assets beside the executable\n" << state["scenes"].dump(2);
}
