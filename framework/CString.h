// Strings are UTF-8 byte strings; an array of them is a vector.
#pragma once

#include <string>
#include <vector>

using CString = std::string;
using CStringArray = std::vector<CString>;
