// qolt-drag-source: the whole-program tests' own file manager and eyes.
//   qolt-drag-source drag X Y (FILE... | --text TEXT)
//     Shows a small window at screen (X, Y) and prints "ready" once it is on
//     screen; a press on it ("dragging") drags the files (as file: URLs) or
//     the plain text. Prints "over ACTION" whenever the
//     target under the pointer offers another action, and "dropped ACTION"
//     when it is let go, ACTION being copy, link, move or ignore; then stays
//     up to 30 s for the target to read the data.
//   qolt-drag-source clip TEXT
//     Puts the plain text on the clipboard, prints "ready", and serves it
//     until it is ended.
//   qolt-drag-source lines WINDOW-ID
//     Finds the view in the window (its white area) and prints how many lines of text it shows,
//     then the window y of the middle of each.
//   qolt-drag-source find IMAGE PART
//     Prints "X Y", where image file PART shows pixel for pixel inside image
//     file IMAGE (a compositor's screenshot), or fails when it shows nowhere.
//   qolt-drag-source close WINDOW-ID
//     Asks the window to close as a window manager's close box does (the
//     WM_DELETE_WINDOW client message); returns once the server has it.
//   qolt-drag-source stop-at-window PID TITLE
//     Prints "watching", then waits up to 30 s for a window called TITLE to
//     be mapped and then drawn (its pixels change after it maps), and stops
//     process PID (SIGSTOP) at once: what the program shows with that window
//     stays on screen until it is continued. Prints the window's id.
#include <QApplication>
#include <QClipboard>
#include <QDrag>
#include <QImage>
#include <QMimeData>
#include <QMouseEvent>
#include <QScreen>
#include <QTimer>
#include <QUrl>
#include <QWidget>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <poll.h>
#include <signal.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

const char* ActionName(Qt::DropAction action) {
    switch (action) {
    case Qt::CopyAction:
        return "copy";
    case Qt::LinkAction:
        return "link";
    case Qt::MoveAction:
        return "move";
    default:
        return "ignore";
    }
}

class Source : public QWidget {
public:
    explicit Source(QMimeData* pData) : m_pData(pData) {}

protected:
    // Once the window is on screen it can take the press.
    void paintEvent(QPaintEvent* event) override {
        QWidget::paintEvent(event);
        if (!m_bReady) {
            m_bReady = true;
            Say("ready");
        }
    }
    void mousePressEvent(QMouseEvent* event) override {
        (void)event;
        if (m_bStarted)
            return;
        m_bStarted = true;
        Say("dragging");
        // A drag on the stack loses its data before the target reads it.
        auto* pDrag = new QDrag(this);
        pDrag->setMimeData(m_pData);
        QObject::connect(pDrag, &QDrag::actionChanged,
                         [](Qt::DropAction action) { Say("over", ActionName(action)); });
        const Qt::DropAction action =
            pDrag->exec(Qt::CopyAction | Qt::MoveAction | Qt::LinkAction, Qt::CopyAction);
        Say("dropped", ActionName(action));
        // The target reads the data from this program after the drop: stay
        // a while (the caller ends this program when it has seen enough).
        QTimer::singleShot(30000, [] { QApplication::quit(); });
    }

private:
    static void Say(const char* what, const char* action = nullptr) {
        if (action != nullptr)
            std::printf("%s %s\n", what, action);
        else
            std::printf("%s\n", what);
        std::fflush(stdout);
    }

    QMimeData* m_pData;
    bool m_bReady = false;
    bool m_bStarted = false;
};

int Drag(int argc, char** argv) {
    auto* pData = new QMimeData;
    if (argc > 5 && std::strcmp(argv[4], "--text") == 0) {
        pData->setText(QString::fromUtf8(argv[5]));
    } else {
        QList<QUrl> urls;
        for (int i = 4; i < argc; ++i)
            urls.append(QUrl::fromLocalFile(QString::fromLocal8Bit(argv[i])));
        pData->setUrls(urls);
    }
    Source source(pData);
    source.setWindowTitle("qolt-drag-source");
    source.setGeometry(std::atoi(argv[2]), std::atoi(argv[3]), 120, 60);
    source.show();
    return QApplication::exec();
}

int Clip(char** argv) {
    QGuiApplication::clipboard()->setText(QString::fromUtf8(argv[2]));
    std::printf("ready\n");
    std::fflush(stdout);
    return QApplication::exec();
}

int Lines(char** argv) {
    QScreen* pScreen = QGuiApplication::primaryScreen();
    if (pScreen == nullptr)
        return 1;
    const QImage image =
        pScreen->grabWindow(static_cast<WId>(std::strtoull(argv[2], nullptr, 0))).toImage();
    if (image.isNull() || image.height() == 0)
        return 1;
    // The view is the longest white run down the window's left edge (below
    // the menu, above a scroll bar); a vertical scroll bar ends it on the right.
    const QRgb white = qRgb(255, 255, 255);
    int top = 0;
    int bottom = 0;
    for (int y = 0; y < image.height();) {
        int end = y;
        while (end < image.height() && image.pixel(2, end) == white)
            ++end;
        if (end - y > bottom - top)
            top = y, bottom = end;
        y = end + 1;
    }
    // Found along the middle row: the bar's ends may show white at the top.
    int right = image.width();
    const int middle = (top + bottom) / 2;
    while (right > 0 && top < bottom && image.pixel(right - 1, middle) != white)
        --right;
    std::vector<int> middles;
    int start = -1;
    for (int y = top; y <= bottom; ++y) {
        bool dark = false;
        for (int x = 0; y < bottom && x < right && !dark; ++x)
            dark = qGray(image.pixel(x, y)) < 128;
        if (dark && start < 0)
            start = y;
        if (!dark && start >= 0) {
            middles.push_back((start + y) / 2);
            start = -1;
        }
    }
    std::printf("%zu", middles.size());
    for (int y : middles)
        std::printf(" %d", y);
    std::printf("\n");
    return 0;
}

int Find(char** argv) {
    const QImage image =
        QImage(QString::fromLocal8Bit(argv[2])).convertToFormat(QImage::Format_RGB32);
    const QImage part =
        QImage(QString::fromLocal8Bit(argv[3])).convertToFormat(QImage::Format_RGB32);
    if (image.isNull() || part.isNull() || part.width() > image.width() ||
        part.height() > image.height())
        return 1;
    const auto rowBytes = static_cast<std::size_t>(part.width()) * sizeof(QRgb);
    const auto rowAt = [](const QImage& img, int x, int y) {
        return reinterpret_cast<const QRgb*>(img.constScanLine(y)) + x;
    };
    for (int y = 0; y + part.height() <= image.height(); ++y) {
        for (int x = 0; x + part.width() <= image.width(); ++x) {
            int row = 0;
            while (row < part.height() &&
                   std::memcmp(rowAt(image, x, y + row), rowAt(part, 0, row), rowBytes) == 0)
                ++row;
            if (row == part.height()) {
                std::printf("%d %d\n", x, y);
                return 0;
            }
        }
    }
    return 1;
}

int Close(char** argv) {
    Display* pDisplay = XOpenDisplay(nullptr);
    if (pDisplay == nullptr)
        return 1;
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = static_cast<Window>(std::strtoul(argv[2], nullptr, 0));
    event.xclient.message_type = XInternAtom(pDisplay, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(pDisplay, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    const Status sent = XSendEvent(pDisplay, event.xclient.window, False, NoEventMask, &event);
    XSync(pDisplay, False);
    XCloseDisplay(pDisplay);
    return sent != 0 ? 0 : 1;
}

int IgnoreXError(Display*, XErrorEvent*) {
    return 0; // a window gone meanwhile
}

// The pixels of a window now; empty when it is no longer on screen.
std::vector<char> WindowPixels(Display* pDisplay, Window window) {
    XWindowAttributes attributes{};
    if (XGetWindowAttributes(pDisplay, window, &attributes) == 0 ||
        attributes.map_state != IsViewable)
        return {};
    XImage* pImage = XGetImage(pDisplay, window, 0, 0, static_cast<unsigned>(attributes.width),
                               static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
    if (pImage == nullptr)
        return {};
    std::vector<char> pixels(pImage->data,
                             pImage->data + static_cast<std::ptrdiff_t>(pImage->bytes_per_line) *
                                                pImage->height);
    XDestroyImage(pImage);
    return pixels;
}

// The first window called pszTitle that is mapped within the deadline, or 0.
Window WaitForMap(Display* pDisplay, const char* pszTitle,
                  std::chrono::steady_clock::time_point deadline) {
    while (std::chrono::steady_clock::now() < deadline) {
        while (XPending(pDisplay) > 0) {
            XEvent event;
            XNextEvent(pDisplay, &event);
            if (event.type != MapNotify)
                continue;
            char* pszName = nullptr;
            const bool bMatch = XFetchName(pDisplay, event.xmap.window, &pszName) != 0 &&
                                pszName != nullptr && std::strcmp(pszName, pszTitle) == 0;
            XFree(pszName);
            if (bMatch)
                return event.xmap.window;
        }
        pollfd fd{ConnectionNumber(pDisplay), POLLIN, 0};
        poll(&fd, 1, 100);
    }
    return 0;
}

int StopAtWindow(char** argv) {
    Display* pDisplay = XOpenDisplay(nullptr);
    if (pDisplay == nullptr)
        return 1;
    XSetErrorHandler(IgnoreXError);
    const auto pid = static_cast<pid_t>(std::atoi(argv[2]));
    XSelectInput(pDisplay, DefaultRootWindow(pDisplay), SubstructureNotifyMask);
    XSync(pDisplay, False);
    std::printf("watching\n");
    std::fflush(stdout);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    const Window window = WaitForMap(pDisplay, argv[3], deadline);
    int nResult = 1;
    // A window just mapped may show what lay under it: it counts as drawn
    // once its pixels change.
    const std::vector<char> mapped =
        window != 0 ? WindowPixels(pDisplay, window) : std::vector<char>{};
    while (!mapped.empty() && std::chrono::steady_clock::now() < deadline) {
        const std::vector<char> now = WindowPixels(pDisplay, window);
        if (now.empty())
            break;
        if (now != mapped) {
            kill(pid, SIGSTOP);
            std::printf("%lu\n", window);
            nResult = 0;
            break;
        }
        poll(nullptr, 0, 1);
    }
    XCloseDisplay(pDisplay);
    return nResult;
}

} // namespace

int main(int argc, char** argv) {
    // Files only: no display is needed.
    if (argc == 4 && std::strcmp(argv[1], "find") == 0)
        return Find(argv);
    if (argc == 3 && std::strcmp(argv[1], "close") == 0)
        return Close(argv);
    if (argc == 4 && std::strcmp(argv[1], "stop-at-window") == 0)
        return StopAtWindow(argv);
    const bool bDrag = argc > 4 && std::strcmp(argv[1], "drag") == 0;
    const bool bLines = argc == 3 && std::strcmp(argv[1], "lines") == 0;
    const bool bClip = argc == 3 && std::strcmp(argv[1], "clip") == 0;
    if (!bDrag && !bLines && !bClip) {
        std::fprintf(stderr, "usage: qolt-drag-source drag X Y (FILE... | --text TEXT)\n"
                             "       qolt-drag-source clip TEXT\n"
                             "       qolt-drag-source lines WINDOW-ID\n"
                             "       qolt-drag-source find IMAGE PART\n"
                             "       qolt-drag-source close WINDOW-ID\n"
                             "       qolt-drag-source stop-at-window PID TITLE\n");
        return 2;
    }
    int qtArgc = 1;
    QApplication app(qtArgc, argv);
    if (bClip)
        return Clip(argv);
    return bDrag ? Drag(argc, argv) : Lines(argv);
}
