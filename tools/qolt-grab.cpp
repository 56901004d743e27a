// qolt-grab: saves what the X display shows, or one window of it, as a PNG
// (or, for an OUTPUT ending in .ppm, as a binary PPM that scripts can read).
// Used by the screenshot script and the whole-program tests under Xvfb,
// where no screenshot program runs.
//   qolt-grab OUTPUT.png|OUTPUT.ppm [WINDOW-ID [X Y W H]]
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: qolt-grab OUTPUT.png|OUTPUT.ppm [WINDOW-ID [X Y W H]]\n");
        return 2;
    }
    int qtArgc = 1;
    QGuiApplication app(qtArgc, argv);
    QScreen* screen = QGuiApplication::primaryScreen();
    if (screen == nullptr)
        return 1;
    const WId window = argc > 2 ? static_cast<WId>(std::strtoull(argv[2], nullptr, 0)) : 0;
    int x = 0, y = 0, w = -1, h = -1;
    if (argc > 6) {
        x = std::atoi(argv[3]);
        y = std::atoi(argv[4]);
        w = std::atoi(argv[5]);
        h = std::atoi(argv[6]);
    }
    const QPixmap shot = screen->grabWindow(window, x, y, w, h);
    const QString path = QString::fromLocal8Bit(argv[1]);
    const char* format = path.endsWith(QLatin1String(".ppm")) ? "PPM" : "PNG";
    return !shot.isNull() && shot.save(path, format) ? 0 : 1;
}
