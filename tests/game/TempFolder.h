#pragma once

#include <filesystem>
#include <string>

// A throwaway folder (asset root or data folder) removed with the object.
class TempFolder
{
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    std::string Path() const { return root.string(); }
    void Write(const std::string& relativePath, const std::string& text) const;
    std::string Read(const std::string& relativePath) const;

private:
    std::filesystem::path root;
};
