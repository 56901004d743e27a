// The one top-level window: menu 128, the view in its client area, placed at
// the rectangle the settings remember and storing it back as it goes.
#pragma once

#include "framework/AfxTypes.h"
#include "framework/CFrameWnd.h"
#include "framework/CRuntimeClass.h"

class CMainFrame : public CFrameWnd {
    DECLARE_DYNCREATE(CMainFrame)

public:
    CMainFrame();
    ~CMainFrame() override;

    BOOL DestroyWindow() override;
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    int OnCreate(LPCREATESTRUCT lpCreateStruct) override;
};
