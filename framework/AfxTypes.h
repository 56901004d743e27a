// The class library's plain types, as the system's classes spell them.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

using BOOL = std::int32_t;
using BYTE = std::uint8_t;
using WORD = std::uint16_t;
using DWORD = std::uint32_t;
using UINT = unsigned int;
using LONG = std::int32_t;
using WPARAM = std::uintptr_t;
using LPARAM = std::intptr_t;
using LRESULT = std::intptr_t;

// An icon resource as windows take it (CWinApp::LoadIcon); null is none.
enum class HICON : LPARAM {};

inline constexpr BOOL TRUE = 1;
inline constexpr BOOL FALSE = 0;

using CByteArray = std::vector<BYTE>;

// An array that owns the objects it holds.
template <class T> using CObArrayOf = std::vector<std::unique_ptr<T>>;
