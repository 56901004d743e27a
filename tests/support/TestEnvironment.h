// The temporary root that TestMain made for this run, and the per-user places
// inside it that the program uses.
#pragma once

#include <filesystem>

const std::filesystem::path& TestRoot();

// $XDG_CONFIG_HOME/Marlith products: where the profile lives.
inline std::filesystem::path ProfileDir() {
    return TestRoot() / "home/.config/Marlith products";
}
inline std::filesystem::path ProfileFile() {
    return ProfileDir() / "Qolt.conf";
}
// $XDG_DATA_HOME and the per-user fonts folder in it.
inline std::filesystem::path DataHome() {
    return TestRoot() / "home/.local/share";
}
inline std::filesystem::path FontsDir() {
    return DataHome() / "fonts";
}
// A scratch folder for a test's own files.
inline std::filesystem::path WorkDir() {
    return TestRoot() / "work";
}
