#include "ui/WindowFont.h"

#include <QApplication>
#include <QString>
#include <QStringList>
#include <map>

namespace tavrix {

namespace {

// The window's own font, which every widget without a font of its own takes.
constexpr int kBaseHeight = 11;

}  // namespace

const QFont& WindowFont(int pixelHeight) {
    static std::map<int, QFont> fonts;
    auto [font, created] = fonts.try_emplace(pixelHeight);
    if (created) {
        font->second.setFamilies({QStringLiteral("Liberation Sans"), QStringLiteral("Arial"),
                                  QStringLiteral("DejaVu Sans")});
        font->second.setBold(true);
        font->second.setPixelSize(pixelHeight);
    }
    return font->second;
}

void UseWindowFontForApplication() {
    QApplication::setFont(WindowFont(kBaseHeight));
}

}  // namespace tavrix
