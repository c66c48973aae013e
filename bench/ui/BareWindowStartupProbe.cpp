// The baseline: an empty Qt window of the editor's size, ending after its first paint.
#include <QApplication>
#include <QWidget>

#include "bench/ui/FirstPaintProbe.h"

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QWidget window;
    window.resize(1070, 562);
    tavrix::FirstPaintProbe probe;
    window.installEventFilter(&probe);
    window.show();
    return QApplication::exec();
}
