// A top-level window that counts the font-change notices it gets.
#pragma once

#include "framework/AfxMessages.h"

#include <QEvent>
#include <QWidget>

class NoticeCounter : public QWidget {
public:
    int m_nNotices = 0;

protected:
    bool event(QEvent* e) override {
        if (e->type() == AfxFontChangeEventType()) {
            ++m_nNotices;
            return true;
        }
        return QWidget::event(e);
    }
};
