// The per-user fonts key: fonts registered where they lie. It is the folder
// "registered/" inside the fonts folder, one symbolic link per value: the
// link's name is the value name, its target the font file. fontconfig scans
// the fonts folder and so finds every registered file.
#pragma once

#include <memory>
#include <string>

class FontsKey {
public:
    // The key opened for setting values; null when its folder cannot be
    // created or written.
    static std::unique_ptr<FontsKey> Open();
    ~FontsKey();
    FontsKey(const FontsKey&) = delete;
    FontsKey& operator=(const FontsKey&) = delete;

    // Points value pszValueName at pszPath (made absolute), replacing an older
    // value of that name at once. An empty value name is refused.
    bool SetValue(const char* pszValueName, const char* pszPath);

    // The link name of a value: '%', '/' and a leading '.' percent-encoded, so
    // no value name can reach outside the folder or hide in it.
    static std::string LinkName(const char* pszValueName);
    // The folder of the key, ending with '/'.
    static std::string Folder();

private:
    explicit FontsKey(int fd) : m_fd(fd) {}
    int m_fd;
};
