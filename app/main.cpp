#include <QApplication>

#include "app/EditorApplication.h"
#include "ui/BundledFonts.h"

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    tavrix::ConfigureApplication(application);
    tavrix::AddBundledFonts(QCoreApplication::applicationDirPath() + QStringLiteral("/fonts"));
    tavrix::EditorApplication editor;
    editor.Window().show();
    return QApplication::exec();
}
