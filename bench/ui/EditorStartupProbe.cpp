// The editor as main starts it, ending after its first paint (see FirstPaintProbe).
#include <QApplication>

#include "app/EditorApplication.h"
#include "bench/ui/FirstPaintProbe.h"

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    tavrix::ConfigureApplication(application);
    tavrix::EditorApplication editor;
    tavrix::FirstPaintProbe probe;
    editor.Window().installEventFilter(&probe);
    editor.Window().show();
    return QApplication::exec();
}
