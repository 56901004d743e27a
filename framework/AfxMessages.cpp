#include "AfxMessages.h"

#include "CWnd.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>
#include <QList>
#include <QPointer>
#include <QWidget>

namespace {

QEvent::Type FontChangeType() {
    static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
}

// Only the font-change notice is ever broadcast; without widgets nobody hears it.
bool IsFontChangeBroadcast(HWND hWnd, UINT message) {
    return hWnd == HWND_BROADCAST && message == WM_FONTCHANGE &&
           qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr;
}

} // namespace

int AfxFontChangeEventType() {
    return FontChangeType();
}

BOOL PostMessageA(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    (void)wParam, (void)lParam;
    if (!IsFontChangeBroadcast(hWnd, message))
        return FALSE;
    for (QWidget* widget : QApplication::topLevelWidgets())
        QCoreApplication::postEvent(widget, new QEvent(FontChangeType()));
    return TRUE;
}

LRESULT SendMessageA(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    (void)wParam, (void)lParam;
    if (!IsFontChangeBroadcast(hWnd, message))
        return 0;
    // A window may close while another handles the notice.
    QList<QPointer<QWidget>> widgets;
    for (QWidget* widget : QApplication::topLevelWidgets())
        widgets.append(widget);
    for (const QPointer<QWidget>& widget : widgets) {
        if (widget.isNull())
            continue;
        QEvent event(FontChangeType());
        QCoreApplication::sendEvent(widget.data(), &event);
    }
    return 0;
}

void AfxPumpMessages() {
    if (QCoreApplication::instance() != nullptr)
        QCoreApplication::processEvents(QEventLoop::AllEvents);
}
