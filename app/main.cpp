#include <QApplication>

#include "app/EditorApplication.h"
#include "ui/WindowFont.h"

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    tavrix::ConfigureApplication(application);
    tavrix::UseWindowFontForApplication();
    tavrix::EditorApplication editor;
    editor.Window().show();
    return QApplication::exec();
}
