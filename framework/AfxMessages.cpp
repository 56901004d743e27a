#include "AfxMessages.h"

#include "CWnd.h"

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <vector>

namespace {

// A pump that comes sooner than this after the last one that painted leaves
// the paints for later: nobody sees more than a screen's frames, and a load
// that pumps once per file would otherwise spend most of its time painting
// the progress dialog's status line.
constexpr qint64 kFrameMs = 16;

// Holds back the paint requests of windows during a pump, and hands them back
// to the queue afterwards, so the next pump or the message loop paints.
class PaintPacer : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::UpdateRequest || !watched->isWidgetType())
            return false;
        for (const QPointer<QObject>& held : m_held) {
            if (held == watched)
                return true;
        }
        m_held.emplace_back(watched);
        return true;
    }
    void GiveBack() {
        for (const QPointer<QObject>& held : m_held) {
            if (!held.isNull())
                QCoreApplication::postEvent(held.data(), new QEvent(QEvent::UpdateRequest),
                                            Qt::LowEventPriority);
        }
        m_held.clear();
    }

private:
    std::vector<QPointer<QObject>> m_held;
};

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
    QCoreApplication* app = QCoreApplication::instance();
    if (app == nullptr)
        return;
    static QElapsedTimer lastPaint;
    if (!lastPaint.isValid() || lastPaint.elapsed() >= kFrameMs) {
        lastPaint.start();
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        return;
    }
    // Every message but the paints, which wait for the next frame.
    PaintPacer pacer;
    app->installEventFilter(&pacer);
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    app->removeEventFilter(&pacer);
    pacer.GiveBack();
}
