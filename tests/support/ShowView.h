// Helpers for tests that show a view: the view shown for a document as the
// frame would show it, and an image to paint it into.
#pragma once

#include "framework/CFrameWnd.h"
#include "framework/CView.h"

#include <QApplication>
#include <QImage>
#include <QWidget>

// Creates, sizes and shows the view, then gives it its initial update.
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

// A white image at the screen's 96 dots per inch, for painting a view into.
inline QImage WhiteScreenImage(QSize size) {
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.setDotsPerMeterX(qRound(96 / 0.0254));
    image.setDotsPerMeterY(qRound(96 / 0.0254));
    image.fill(Qt::white);
    return image;
}
