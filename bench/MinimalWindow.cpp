// The floor of a start: the smallest Qt 6 Widgets program that shows an
// empty 480 x 360 window, ending as soon as its first paint is done. Timed
// as a whole process beside qolt-bench-view --first-paint (bench/run.sh).
#include <QApplication>
#include <QWidget>

#include <cstdlib>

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
    QApplication application(argc, argv);
    EmptyWindow window;
    window.resize(480, 360);
    window.show();
    return QApplication::exec();
}
