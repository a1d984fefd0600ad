/*
 * Gives a test its own empty directory under the system temp path, filled through Write and
 * deleted with its contents when the object is destroyed.
 */
#pragma once

#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

// A throwaway asset folder: tests write project.json, scenes and prefabs into it.
class TempAssetFolder
{
public:
    TempAssetFolder()
    {
        // The counter separates folders made in one process, and the process id separates test
        // processes running at the same time.
        static std::atomic<int> counter{0};
        root = std::filesystem::temp_directory_path() /
               ("brainsqueeze-engine-tests-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root);
    }
    ~TempAssetFolder()
    {
        // The error_code overload reports a failed delete without throwing, since an exception
        // leaving a destructor would end the test program.
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }
    TempAssetFolder(const TempAssetFolder&) = delete;
    TempAssetFolder& operator=(const TempAssetFolder&) = delete;

    std::string Path() const { return root.string(); }

    void Write(const std::string& relativePath, const std::string& text) const
    {
        std::filesystem::path file = root / relativePath;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
    }

private:
    std::filesystem::path root;
};
