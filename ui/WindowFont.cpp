#include "ui/WindowFont.h"

#include <QString>
#include <QStringList>
#include <map>

namespace tavrix {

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

}  // namespace tavrix
