// The one top-level window: menu 128, the style bar docked along its top
// edge, the view in the rest of its client area; placed at the rectangle the
// settings remember and storing it back as it goes. The style bar's controls
// change the settings and refresh the views through the frame's handlers.
#pragma once

#include "framework/AfxTypes.h"
#include "framework/CDialogBar.h"
#include "framework/CFrameWnd.h"
#include "framework/CRuntimeClass.h"

// The style bar's template, its two fields and its three boxes.
inline constexpr UINT IDD_STYLEBAR = 108;
inline constexpr int IDC_TEXT = 1000;
inline constexpr int IDC_SIZE = 1004;
inline constexpr int IDC_BOLD = 1013;
inline constexpr int IDC_ITALIC = 1014;
inline constexpr int IDC_UNDERLINE = 1015;

class CMainFrame : public CFrameWnd {
    DECLARE_DYNCREATE(CMainFrame)

public:
    CMainFrame();
    ~CMainFrame() override;

    BOOL DestroyWindow() override;
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    int OnCreate(LPCREATESTRUCT lpCreateStruct) override;
    BOOL OnFrameCmdMsg(UINT nID, int nCode = CN_COMMAND) override;

    // The style bar's notifications.
    void OnCloseupSize();
    void OnKillfocusSize();
    void OnKillfocusText();
    void OnStyleBarOK();
    void OnBold();
    void OnItalic();
    void OnUnderline();

    CDialogBar m_wndStyleBar;

private:
    // Every view of the active document lays out and repaints its blocks.
    void RefreshViews();
    void FocusActiveView();
    void ToggleDecoration(UINT nBit);
};
