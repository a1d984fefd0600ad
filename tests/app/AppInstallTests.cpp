#include "tests/app/AppTest.h"
#include "tests/support/TreePaths.h"

#include <cstdlib>
#include <unistd.h>
#include <utility>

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
    // The error_code form does not throw, so a link that cannot be made, for instance across file
    // systems, falls through to a plain copy.
    fs::create_hard_link(BRAINSQUEEZE_EXE, executable, linkError);  // a symlink would point back at the build
    if (linkError)
        fs::copy_file(BRAINSQUEEZE_EXE, executable);
    // The assets are copied and not linked because the level is rewritten below; through a link
    // that would change the original assets.
    fs::copy(BRAINSQUEEZE_ASSET_DIR, install / "assets", fs::copy_options::recursive);
    // Marks the installed assets, so the dump tells which ones were read.
    fs::path level = install / "assets" / "scenes" / "Level1.scene.json";
    nlohmann::ordered_json scene = ReadJson(level);
    scene["objects"].push_back({{"name", "InstalledCopy"}});
    WriteText(level, scene.dump(2));

    fs::path dump = Root() / "dump.json";
    AppProcess process({"--headless", "--frames", "120", "--data-dir", DataDir().string(), "--dump-state", dump.string()}, Environment());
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

namespace
{
    // Does the lookup itself because AppProcess starts its executable by path and does not search
    // PATH. Returns the first executable match in PATH order, or an empty string when there is
    // none.
    std::string FindOnPath(const std::string& name)
    {
        const char* path = std::getenv("PATH");
        std::string folders = path != nullptr ? path : "/usr/bin";
        size_t start = 0;
        // The <= lets a trailing colon count as one last empty entry: with "/bin:" start becomes
        // 5, equal to the size, and the empty folder is then read as the current one.
        while (start <= folders.size())
        {
            size_t end = folders.find(':', start);
            std::string folder = folders.substr(start, end == std::string::npos ? std::string::npos : end - start);
            fs::path candidate = fs::path(folder.empty() ? "." : folder) / name;
            if (::access(candidate.c_str(), X_OK) == 0)
                return candidate.string();
            if (end == std::string::npos)
                break;
            start = end + 1;
        }
        return {};
    }

    // Width and height from a PNG's header; zero when the file is not a PNG.
    std::pair<int, int> PngSize(const fs::path& file)
    {
        std::string bytes = AppTest::ReadText(file);
        // The signature takes 8 bytes, the chunk length 4, the type 4, and width and height 4
        // each, 24 in all. The size test comes first so that the later reads stay inside the
        // string.
        if (bytes.size() < 24 || bytes.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0 || bytes.compare(12, 4, "IHDR") != 0)
            return {0, 0};
        // Reads a big-endian 32-bit number: the bytes 0, 0, 1, 0 give 256. The casts keep a byte
        // of 0x80 or more from being sign-extended and spoiling the higher bits.
        auto word = [&](size_t at)
        {
            return (static_cast<unsigned char>(bytes[at]) << 24) | (static_cast<unsigned char>(bytes[at + 1]) << 16) |
                   (static_cast<unsigned char>(bytes[at + 2]) << 8) | static_cast<unsigned char>(bytes[at + 3]);
        };
        return {static_cast<int>(word(16)), static_cast<int>(word(20))};
    }
}

TEST_F(AppInstallTest, CmakeInstallLaysOutAPlayersInstallThatRunsFromThere)
{
    std::string cmake = FindOnPath("cmake");
    ASSERT_FALSE(cmake.empty()) << "cmake is not on PATH";
    // cmake --install wants the top of the build tree, which is taken to be one level above the
    // folder that holds the executable.
    fs::path build = fs::path(BRAINSQUEEZE_EXE).parent_path().parent_path();
    // The space makes the quotes around the path in the Exec line below matter.
    fs::path prefix = Root() / "prefix with space";
    AppProcess install({"--install", build.string(), "--prefix", prefix.string()}, Environment());
    // AppProcess runs the game unless told otherwise; pointing it at cmake gives the install step
    // the same output capture and timeout.
    install.SetExecutable(cmake, "cmake");
    std::string error;
    ASSERT_TRUE(install.Start(&error)) << error;
    AppResult installed = install.Wait();
    ASSERT_EQ(installed.ExitCode, 0) << installed.Describe();

    fs::path executable = prefix / "bin" / "brainsqueeze";
    fs::path data = prefix / "share" / "brainsqueeze";
    fs::path icon = prefix / "share" / "icons" / "hicolor" / "256x256" / "apps" / "brainsqueeze.png";
    fs::path entry = prefix / "share" / "applications" / "brainsqueeze.desktop";
    EXPECT_TRUE(fs::is_regular_file(executable));
    EXPECT_TRUE(fs::is_regular_file(data / "project.json"));
    EXPECT_TRUE(fs::is_regular_file(data / "scenes" / "Level1.scene.json"));
    EXPECT_EQ(PngSize(icon), std::make_pair(256, 256)) << icon;
    std::string desktop = ReadText(entry);
    EXPECT_NE(desktop.find("[Desktop Entry]"), std::string::npos) << desktop;
    // The newline belongs to the match, so the line must end right after the quoted path.
    EXPECT_NE(desktop.find("Exec=\"" + executable.string() + "\"\n"), std::string::npos) << desktop;
    EXPECT_NE(desktop.find("Icon=" + icon.string() + "\n"), std::string::npos) << desktop;
    EXPECT_NE(desktop.find("Categories=Game;"), std::string::npos) << desktop;

    // Marks the installed assets, so the dump tells which ones were read.
    fs::path level = data / "scenes" / "Level1.scene.json";
    nlohmann::ordered_json scene = ReadJson(level);
    scene["objects"].push_back({{"name", "InstalledCopy"}});
    WriteText(level, scene.dump(2));

    fs::path dump = Root() / "dump.json";
    AppProcess game({"--headless", "--frames", "60", "--data-dir", DataDir().string(), "--dump-state", dump.string()}, Environment());
    game.SetExecutable(executable.string(), "brainsqueeze");
    ASSERT_TRUE(game.Start(&error)) << error;
    AppResult result = game.Wait();
    ExpectNoSanitizerReport(result);
    ASSERT_EQ(result.ExitCode, 0) << result.Describe();
    nlohmann::ordered_json state = ReadJson(dump);
    bool found = false;
    for (const auto& sceneState : state["scenes"])
        for (const auto& object : sceneState["objects"])
            found = found || object["name"] == "InstalledCopy";
    EXPECT_TRUE(found) << "the installed game did not read its installed assets\n" << result.Describe();
}
