// The temporary root that TestMain made for this run (HOME is TestRoot()/home).
#pragma once

#include <filesystem>

const std::filesystem::path& TestRoot();
