#include <QApplication>

#include "app/EditorApplication.h"

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    tavrix::ConfigureApplication(application);
    tavrix::EditorApplication editor;
    editor.Window().show();
    return QApplication::exec();
}
