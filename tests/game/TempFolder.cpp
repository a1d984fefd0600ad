/*
 * Creates a uniquely named folder under the system's temporary directory, reads and writes files
 * by paths relative to it, and deletes the whole tree on destruction.
 */
#include "tests/game/TempFolder.h"

#include <unistd.h>

#include <atomic>
#include <fstream>
#include <sstream>

TempFolder::TempFolder()
{
    // The counter separates folders within one process, the process id separates processes running
    // side by side.
    static std::atomic<int> counter{0};
    root = std::filesystem::temp_directory_path() /
           ("brainsqueeze-game-tests-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    // Process ids are reused, so a run that ended abruptly may have left a folder of this name.
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root);
}

TempFolder::~TempFolder()
{
    // The error_code overload reports failure without throwing, which a destructor must not do.
    std::error_code ignored;
    std::filesystem::remove_all(root, ignored);
}

void TempFolder::Write(const std::string& relativePath, const std::string& text) const
{
    std::filesystem::path file = root / relativePath;
    // Opening an ofstream does not create missing directories.
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
}

std::string TempFolder::Read(const std::string& relativePath) const
{
    // A file that cannot be opened yields an empty string, not an error.
    std::ifstream in(root / relativePath, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}
