// The per-user fonts key: fonts registered where they lie. It is the folder
// "registered/" inside the fonts folder, one symbolic link per value: the
// link's name is the value name, its target the font file. fontconfig scans
// the fonts folder and so finds every registered file.
#pragma once

#include <cstddef>
#include <memory>
#include <string>

class FontsKey {
public:
    // The longest file name most Linux file systems take, in bytes.
    static constexpr std::size_t kDefaultNameMax = 255;

    // The key opened for setting values; null when its folder cannot be
    // created or written, or is not a folder of its own (a symbolic link).
    static std::unique_ptr<FontsKey> Open();
    ~FontsKey();
    FontsKey(const FontsKey&) = delete;
    FontsKey& operator=(const FontsKey&) = delete;

    // Points value pszValueName at pszPath (made absolute), replacing an older
    // value of that name at once. An empty value name is refused, and so is a
    // name held by anything but a symbolic link: the user's own files stay.
    bool SetValue(const char* pszValueName, const char* pszPath);

    // The link name of a value: '%', '/' and a leading '.' percent-encoded, so
    // no value name can reach outside the folder or hide in it. A name longer
    // than nameMax bytes is cut at a character boundary and ends in "%~" and
    // a hash of the whole encoded name, which no encoded name can end in.
    static std::string LinkName(const char* pszValueName, std::size_t nameMax = kDefaultNameMax);
    // The folder of the key, ending with '/'.
    static std::string Folder();

private:
    FontsKey(int fd, std::size_t nameMax) : m_fd(fd), m_nameMax(nameMax) {}
    int m_fd;
    std::size_t m_nameMax;
};
