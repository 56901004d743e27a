// The Qt widgets that stand for the framework's windows. Each forwards its
// events to the CWnd that owns it, as the window messages of that window; the
// framework's default handling is the plain QWidget handling (so a scroll
// area never scrolls by itself on a key press: the view's handlers decide).
#pragma once

#include <QAbstractScrollArea>
#include <QDialog>
#include <QMainWindow>
#include <QSize>

class QVBoxLayout;

class CWnd;
class CFrameWnd;

// Detaches the CWnd of every framework widget inside pWidget (and of pWidget
// itself), innermost first, and tells each that its window is gone.
void AfxDetachWidgetTree(QWidget* pWidget, bool bNotify);
// The CWnd that owns a framework widget, or null.
CWnd* AfxOwnerOf(const QWidget* pWidget);
// Makes pOwner the window of pWidget (null: none).
void AfxSetOwner(QWidget* pWidget, CWnd* pOwner);

// Makes a top-level window refuse the user's input (mouse, wheel, keys,
// shortcuts, drops) or take it again. It keeps its look, as a disabled window
// does; only a child control that is itself disabled is drawn grey.
void AfxRefuseInput(QWidget* pWindow, bool bRefuse);
// Whether the window pWidget lies in refuses input.
bool AfxRefusesInput(const QWidget* pWidget);

// A view's window: the viewport is the client area; the bars appear once the
// view sets scroll sizes.
class AfxViewWidget : public QAbstractScrollArea {
public:
    AfxViewWidget(CWnd* pOwner, QWidget* pParent);
    ~AfxViewWidget() override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
};

// A frame's window. The close button asks the frame (WM_CLOSE); the frame
// decides whether and when the window goes.
class AfxFrameWidget : public QMainWindow {
public:
    AfxFrameWidget(CWnd* pOwner, QWidget* pParent);
    ~AfxFrameWidget() override;

    // The client area below the menu bar: the control bars docked along the
    // top edge, in the order they were docked, then the view, which takes
    // what they leave. A hidden bar takes no room.
    void SetViewWidget(QWidget* pView);
    void DockTopBar(QWidget* pBar);

    // The outer size the frame was created with. A window manager adds its
    // decoration only once the window is shown; the first time it does, the
    // inner size is corrected once so that the outer size is this one.
    void SetWantedOuterSize(QSize size) { m_sizeWanted = size; }

protected:
    void closeEvent(QCloseEvent* event) override;
    bool event(QEvent* event) override;

private:
    QSize m_sizeWanted;
    QVBoxLayout* m_pClientLayout = nullptr;
    int m_nTopBars = 0;
};

// A control bar's window built from a dialog template: its controls, a border
// along its bottom edge, and the dialog manager's keys among its controls
// (Enter the default button's command, Escape IDCANCEL, Tab from control to
// control, round within the bar).
class AfxDialogBarWidget : public QWidget {
public:
    AfxDialogBarWidget(CWnd* pOwner, QWidget* pParent);
    ~AfxDialogBarWidget() override;

    // The border's height below the template's client area.
    static constexpr int kBorderBottom = 2;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    void paintEvent(QPaintEvent* event) override;
};

// A dialog's window, modal or modeless. Keys and the close request go to the
// dialog as the dialog manager makes them: Enter the default button's
// command, Escape and the window manager's close IDCANCEL. Only EndDialog
// ends the modal loop.
class AfxDialogWidget : public QDialog {
public:
    AfxDialogWidget(CWnd* pOwner, Qt::WindowFlags flags);
    ~AfxDialogWidget() override;

    // The focus goes to the first tab stop the first time the window shows.
    void SetInitialFocus(bool bSet) { m_bInitialFocus = bSet; }
    void reject() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    bool m_bInitialFocus = false;
};
