// The application object: holds the settings record for the whole run, loads
// it from the profile at start-up and writes it back on the way out.
#pragma once

#include "framework/AfxTypes.h"
#include "framework/CFont.h"
#include "framework/CString.h"
#include "framework/CWinApp.h"

// m_nPreferences: which lines each item block shows.
inline constexpr UINT PREF_FAMILY_NAME = 0x01;
inline constexpr UINT PREF_COPYRIGHT = 0x02;
inline constexpr UINT PREF_VERSION = 0x04;
inline constexpr UINT PREF_TRADEMARK = 0x08;
inline constexpr UINT PREF_EXAMPLE = 0x10;

// m_nDecoration: the style of the sample line.
inline constexpr UINT DECO_BOLD = 0x01;
inline constexpr UINT DECO_ITALIC = 0x02;
inline constexpr UINT DECO_UNDERLINE = 0x04;
inline constexpr UINT DECO_STRIKEOUT = 0x08;

// m_nMiscellaneous: installation mode and mouse behaviour.
inline constexpr UINT MISC_COPY_TO_FONT_FOLDER = 0x01;
inline constexpr UINT MISC_V010_COMPATIBLE = 0x02;
inline constexpr UINT MISC_LEFT_BUTTON = 0x04;

// The largest sample size, in tenths of a point: the font table's largest em
// at 96 dots per inch (1536 points).
inline constexpr int kLargestSampleTenths = kLargestFontPixels * 720 / 96;

class CQoltApp : public CWinApp {
public:
    CQoltApp();

    BOOL InitInstance() override;
    int ExitInstance() override;
    BOOL OnCmdMsg(UINT nID, int nCode = CN_COMMAND) override;

    void OnAppAbout();

    // The settings record.
    CString m_strText;         // sample text
    int m_nFontSize = 0;       // sample size in tenths of a point
    UINT m_nPreferences = 0;   // PREF_ flags
    UINT m_nDecoration = 0;    // DECO_ flags
    UINT m_nMiscellaneous = 0; // MISC_ flags
    int m_nPosX = 0;           // main frame, screen pixels
    int m_nPosY = 0;
    int m_nSizeX = 0;
    int m_nSizeY = 0;

    // The first work of start-up and the last of the run: the settings record
    // from and to the profile.
    void LoadSettings();
    void SaveSettings();
};
