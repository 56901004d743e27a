// The floor of a start: the smallest Qt 6 Widgets program that shows an
// empty 480 x 360 window, ending as soon as its first paint is done. Timed
// as a whole process beside qolt-bench-view --first-paint (bench/run.sh).
// With --label the window shows one line of text, so that Qt's font
// database is built as for any window with text.
#include <QApplication>
#include <QLabel>
#include <QWidget>

#include <cstdlib>
#include <cstring>

namespace {

class EmptyWindow : public QWidget {
protected:
    void paintEvent(QPaintEvent* event) override {
        QWidget::paintEvent(event);
        std::_Exit(0);
    }
};

} // namespace

int main(int argc, char** argv) {
    const bool label = argc > 1 && std::strcmp(argv[1], "--label") == 0;
    int qtArgc = 1;
    QApplication application(qtArgc, argv);
    EmptyWindow window;
    window.resize(480, 360);
    if (label)
        new QLabel("Drop TTF files here!", &window);
    window.show();
    return QApplication::exec();
}
