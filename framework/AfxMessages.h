// Messages to every top-level window of the program at once.
#pragma once

#include "AfxTypes.h"

#include <cstdint>

// A window as the message functions name it; only the broadcast address is used.
enum class HWND : std::uintptr_t {};
inline constexpr HWND HWND_BROADCAST{0xFFFF};

// Queues the message for every top-level window and returns at once.
BOOL PostMessageA(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
// Delivers the message to every top-level window before it returns.
LRESULT SendMessageA(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);

// Dispatches every message waiting in the queue, for every window of the
// program, and returns once the queue is empty. Paints wait when the last
// pump that painted was less than a frame (16 ms) ago: they come with the next
// pump or the message loop.
void AfxPumpMessages();

// The Qt event type that carries WM_FONTCHANGE to a top-level widget.
int AfxFontChangeEventType();
