// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#include <QApplication>
#include <QFontInfo>
#include <QFontMetrics>
#include <QImage>
#include <QPalette>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include "tests/ui/EditorFixture.h"

namespace tavrix {
namespace {

const QColor kPanelColour(0x21, 0x27, 0x21);

// Relative luminance and contrast ratio as the accessibility guidelines define them.
double Luminance(const QColor& colour) {
    auto channel = [](double c) {
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(colour.redF()) + 0.7152 * channel(colour.greenF()) +
           0.0722 * channel(colour.blueF());
}

double Contrast(const QColor& a, const QColor& b) {
    const double la = Luminance(a);
    const double lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The colour most of the widget's inner pixels have: the face its text is drawn on. Colours are
// counted in coarse steps, since the style paints the face as a gentle gradient; the rounded
// corners and the outline show the window's background and are left out.
QColor FaceColour(const QImage& image) {
    constexpr int kEdge = 3;
    constexpr int kStep = 32;
    std::map<int, std::vector<QColor>> buckets;
    for (int y = kEdge; y < image.height() - kEdge; ++y) {
        for (int x = kEdge; x < image.width() - kEdge; ++x) {
            const QColor pixel = image.pixelColor(x, y);
            buckets[(pixel.red() / kStep * 8 + pixel.green() / kStep) * 8 + pixel.blue() / kStep]
                .push_back(pixel);
        }
    }
    const std::vector<QColor>& face =
        std::max_element(buckets.begin(), buckets.end(), [](const auto& a, const auto& b) {
            return a.second.size() < b.second.size();
        })->second;
    int red = 0, green = 0, blue = 0;
    for (const QColor& pixel : face) {
        red += pixel.red();
        green += pixel.green();
        blue += pixel.blue();
    }
    const int count = static_cast<int>(face.size());
    return QColor(red / count, green / count, blue / count);
}

// Pixels close to colour: the glyphs of a text drawn in it.
int PixelsNear(const QImage& image, const QColor& colour) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            if (std::abs(pixel.red() - colour.red()) + std::abs(pixel.green() - colour.green()) +
                    std::abs(pixel.blue() - colour.blue()) <
                24) {
                ++count;
            }
        }
    }
    return count;
}

// A dark desktop theme, as qt6ct's "darker" scheme gives it to every Qt program.
QPalette DarkSystemPalette() {
    QPalette dark(QColor(0x35, 0x35, 0x35), QColor(0x2A, 0x2A, 0x2A));
    for (const auto role : {QPalette::Window, QPalette::Button, QPalette::Base}) {
        dark.setColor(role, QColor(0x2A, 0x2A, 0x2A));
    }
    for (const auto role : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text}) {
        dark.setColor(role, QColor(0xE0, 0xE0, 0xE0));
    }
    return dark;
}

class WindowLookTest : public EditorFixture {
  protected:
    void SetUp() override {
        EditorFixture::SetUp();
        systemPalette_ = QApplication::palette();
    }
    void TearDown() override {
        EditorFixture::TearDown();
        QApplication::setPalette(systemPalette_);
    }

  private:
    QPalette systemPalette_;
};

// Under a dark system palette the closed boxes must still show their panel-coloured text on a
// light face, as they do under the default palette.
TEST_F(WindowLookTest, ClosedBoxesStayReadableUnderADarkSystemPalette) {
    QApplication::setPalette(DarkSystemPalette());
    Open();
    NameBox().setText(QStringLiteral("Kick"));
    Form().show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Form()));
    for (const char* name : {"CmbARPMode", "CmbARPTime", "CmbKeyChannel", "CmbChannel",
                             "CmbDataType", "CmbDataDis", "EdtValue", "EdtNameEditor"}) {
        SCOPED_TRACE(name);
        const QImage image = W<QWidget>(name).grab().toImage();
        const QColor face = FaceColour(image);
        EXPECT_GE(Contrast(face, kPanelColour), 4.5) << face.name().toStdString();
        EXPECT_GT(PixelsNear(image, kPanelColour), 10) << "no text drawn";
    }
}

TEST_F(WindowLookTest, AThemeChangedWhileRunningLeavesTheBoxesAlone) {
    Open();
    const QColor before = W<QComboBox>("CmbARPMode").palette().color(QPalette::Button);
    QApplication::setPalette(DarkSystemPalette());
    EXPECT_EQ(W<QComboBox>("CmbARPMode").palette().color(QPalette::Button), before);
    EXPECT_EQ(W<QComboBox>("CmbARPMode").palette().color(QPalette::ButtonText), kPanelColour);
}

// Where label's text lies as QLabel places a single line in its contents: across, the text's
// advance; up and down, its ink (caps need no room for descenders).
QRect TextRect(const QLabel& label) {
    const QFontMetrics metrics(label.font());
    const QString text = label.text();
    const QRect line = QStyle::alignedRect(label.layoutDirection(), label.alignment(),
                                           QSize(metrics.horizontalAdvance(text), metrics.height()),
                                           label.contentsRect());
    const QRect ink = metrics.tightBoundingRect(text);
    return {line.left(), line.top() + metrics.ascent() + ink.top(), line.width(), ink.height()};
}

// Every caption of the window fits its fixed box, with whichever Arial-compatible face the
// system has (the test also runs with Liberation Sans hidden from fontconfig).
TEST_F(WindowLookTest, NoCaptionIsClipped) {
    Open();
    int captions = 0;
    for (const QLabel* label : Form().findChildren<QLabel*>()) {
        if (label->isHidden() || label->text().isEmpty()) continue;
        SCOPED_TRACE(label->objectName().toStdString() + " \"" + label->text().toStdString() +
                     "\" in " + QFontInfo(label->font()).family().toStdString());
        const QRect text = TextRect(*label);
        EXPECT_TRUE(label->contentsRect().contains(text))
            << "text " << text.x() << "," << text.y() << " " << text.width() << "x" << text.height()
            << " in " << label->width() << "x" << label->height();
        ++captions;
    }
    EXPECT_GT(captions, 20);
}

// The longest entry of every box fits the box's text field beside its arrow.
TEST_F(WindowLookTest, NoBoxEntryIsClipped) {
    Open();
    for (QComboBox* box : Form().findChildren<QComboBox*>()) {
        if (box->isHidden()) continue;
        QStyleOptionComboBox option;
        option.initFrom(box);
        option.editable = false;
        const QRect field = box->style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                         QStyle::SC_ComboBoxEditField, box);
        const QFontMetrics metrics(box->font());
        for (int i = 0; i < box->count(); ++i) {
            EXPECT_LE(metrics.horizontalAdvance(box->itemText(i)), field.width())
                << box->objectName().toStdString() << " \"" << box->itemText(i).toStdString()
                << "\" in " << QFontInfo(box->font()).family().toStdString();
        }
    }
}

TEST_F(WindowLookTest, TheWindowTextIsInAFaceOfArialsMetrics) {
    Open();
    const QString family = QFontInfo(W<QLabel>("Label6").font()).family();
    const QStringList metricCompatible = {"Liberation Sans", "Arimo",     "Arial",   "Nimbus Sans",
                                          "Nimbus Sans L",   "Helvetica", "FreeSans"};
    EXPECT_TRUE(metricCompatible.contains(family)) << family.toStdString();
    if (qEnvironmentVariableIsSet("TAVRIX_TEST_WITHOUT_LIBERATION")) {
        EXPECT_NE(family, QStringLiteral("Liberation Sans"));
    }
}

}  // namespace
}  // namespace tavrix
