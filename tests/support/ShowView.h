// A view of the tests' own, shown for document pDoc as the frame would show
// it: created, sized, made visible and given its initial update.
#pragma once

#include "framework/CFrameWnd.h"
#include "framework/CView.h"

#include <QApplication>
#include <QWidget>

inline bool ShowView(CView* pView, CDocument* pDoc, int cx = 400, int cy = 300) {
    CCreateContext context;
    context.m_pCurrentDoc = pDoc;
    if (!pView->Create(nullptr, &context))
        return false;
    pView->m_pWidget->resize(cx, cy);
    pView->m_pWidget->show();
    QApplication::processEvents();
    pView->OnInitialUpdate();
    QApplication::processEvents();
    return true;
}
