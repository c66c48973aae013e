// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QWidget>
#include <algorithm>
#include <cstdlib>
#include <string>

#include "tests/ui/EditorFixture.h"
#include "ui/FormConnectionView.h"
#include "ui/WindowFont.h"

namespace tavrix {
namespace {

// The window as it looks once the virtual device answered, drawn on an X server
// (scripts/make-screenshot.sh) and kept as the picture every later rendering must match. The
// offscreen platform renders the window to the same pixels as an X server does (same raster
// engine, fonts and style), so the test runs there like the other window tests.
const char* const kReferencePath = TAVRIX_TEST_IMAGES "/window-at-start.png";

// Colours closer than this per channel count as the same: rounding in blending.
constexpr int kSameColour = 8;
// Text and rounded outlines are smoothed over their edge pixels, and the smoothing may differ a
// little between painting paths. A moved, resized or recoloured item changes edge pixels by far
// more than this, and flat areas too.
constexpr int kEdgeBlending = 64;
// Pixels beyond those tolerances still accepted: single stray blends.
constexpr int kMostStrayPixels = 8;

int ChannelDistance(QRgb a, QRgb b) {
    return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                     std::abs(qBlue(a) - qBlue(b))});
}

// A pixel on an edge has a neighbour of another colour; inside a flat area it has none.
bool IsEdgePixel(const QImage& image, int x, int y) {
    const QRgb centre = image.pixel(x, y);
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            const int nx = x + dx;
            const int ny = y + dy;
            if (nx < 0 || ny < 0 || nx >= image.width() || ny >= image.height()) continue;
            if (ChannelDistance(image.pixel(nx, ny), centre) > kSameColour) return true;
        }
    }
    return false;
}

struct Differences {
    int blendedEdges = 0;  // within the edge tolerance
    int wrong = 0;         // beyond it, or in a flat area
    QPoint firstWrong;
};

Differences Compare(const QImage& reference, const QImage& actual) {
    Differences found;
    for (int y = 0; y < reference.height(); ++y) {
        for (int x = 0; x < reference.width(); ++x) {
            const int distance = ChannelDistance(reference.pixel(x, y), actual.pixel(x, y));
            if (distance <= kSameColour) continue;
            if (distance <= kEdgeBlending && IsEdgePixel(reference, x, y)) {
                ++found.blendedEdges;
            } else if (found.wrong++ == 0) {
                found.firstWrong = {x, y};
            }
        }
    }
    return found;
}

// The window as the program opens it: with the window's font as the application font.
class WindowPixelsTest : public EditorFixture {
  protected:
    void SetUp() override {
        EditorFixture::SetUp();
        UseWindowFontForApplication();
    }
    void TearDown() override {
        EditorFixture::TearDown();
        QApplication::setFont(applicationFont_);
    }

  private:
    QFont applicationFont_ = QApplication::font();
};

TEST_F(WindowPixelsTest, WindowAtStartLooksLikeTheReference) {
    TForm1& form = Open();
    ASSERT_TRUE(services_.errors.empty());
    FormConnectionView connection(form);
    connection.ShowConnectLabel(kConnectText, kConnectColour);
    connection.ShowVersionText("FW: V1.05");

    const QImage reference =
        QImage(QString::fromLatin1(kReferencePath)).convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(reference.isNull()) << kReferencePath;
    const QImage actual = form.grab().toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(actual.size(), reference.size());

    const Differences found = Compare(reference, actual);
    const bool alike = found.wrong <= kMostStrayPixels;
    if (!alike) actual.save(QStringLiteral("window-at-start-actual.png"));
    EXPECT_TRUE(alike) << found.wrong << " pixels differ, the first at (" << found.firstWrong.x()
                       << ", " << found.firstWrong.y() << "), besides " << found.blendedEdges
                       << " slightly blended edge pixels; the rendering is in "
                          "window-at-start-actual.png";
}

}  // namespace
}  // namespace tavrix
