// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#include "ui/StaticLayer.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QPainter>
#include <QRawFont>
#include <QSaveFile>
#include <QWidget>
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <set>

namespace tavrix {

namespace {

// The file: this tag, the key's length and the key (padded to four bytes), the number of parts,
// each part's x, y, width and height, then each part's pixels row by row (RGB32), all in the
// machine's byte order: the file never leaves the machine that made it.
constexpr char kTag[4] = {'T', 'Q', '7', 'L'};
constexpr qsizetype kPixelBytes = 4;

qsizetype Padded(qsizetype size) {
    return (size + 3) / 4 * 4;
}

// Reads the file's fields in turn; every read past the end fails and leaves the reader failed.
class FieldReader {
  public:
    FieldReader(const uchar* data, qsizetype size) : data_(data), size_(size) {}

    bool Ok() const { return ok_; }

    const uchar* Take(qsizetype bytes) {
        if (!ok_ || bytes < 0 || bytes > size_ - offset_) {
            ok_ = false;
            return nullptr;
        }
        const uchar* at = data_ + offset_;
        offset_ += bytes;
        return at;
    }

    int32_t Number() {
        int32_t value = 0;
        if (const uchar* at = Take(sizeof value)) std::memcpy(&value, at, sizeof value);
        return value;
    }

  private:
    const uchar* data_;
    qsizetype size_;
    qsizetype offset_ = 0;
    bool ok_ = true;
};

void AppendNumber(QByteArray& bytes, int32_t value) {
    bytes.append(reinterpret_cast<const char*>(&value), sizeof value);
}

// The program file by its size and time, so that any other build of it makes its own file.
QByteArray ProgramIdentity() {
    const QString path = QCoreApplication::applicationFilePath();
    // UTF-16 converts to the system's own path encoding on every platform.
    const std::filesystem::path program(path.toStdU16String());
    std::error_code error;
    const auto size = std::filesystem::file_size(program, error);
    const auto time = std::filesystem::last_write_time(program, error);
    return path.toUtf8() + ' ' + QByteArray::number(static_cast<qulonglong>(size)) + ' ' +
           QByteArray::number(static_cast<qlonglong>(time.time_since_epoch().count()));
}

}  // namespace

StaticLayer::StaticLayer(QWidget& window, const QFont& face) : window_(window), face_(face) {}

void StaticLayer::Add(QWidget& widget) {
    widgets_.push_back(&widget);
}

void StaticLayer::Load(const QString& file) {
    if (window_.devicePixelRatioF() != 1.0) return;
    mapped_.setFileName(file);
    if (!mapped_.open(QIODevice::ReadOnly)) return;
    parts_ = Read(mapped_);
    if (parts_.empty()) {
        mapped_.close();
        return;
    }
    Cover();
}

void StaticLayer::Refresh(const QString& file) {
    const bool covered = Covering();
    Uncover();
    bool same = false;
    if (window_.devicePixelRatioF() == 1.0 && !PaintedOverByOthers()) {
        const QImage composed = Composed();
        std::vector<Part> fresh;
        for (const QRect& rect : Area()) fresh.push_back({rect, composed.copy(rect)});
        same = SameParts(parts_, fresh);
        if (!same) Write(file, fresh);
    }
    parts_.clear();
    mapped_.close();
    if (covered && !same) window_.update();
}

bool StaticLayer::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::Paint || !Covering()) return false;
    PaintCopy(*static_cast<QWidget*>(watched));
    return true;
}

// Whatever decides how the widgets' pixels come out, besides their own code and the places
// Area() compares.
QByteArray StaticLayer::Key() const {
    const QRawFont face = QRawFont::fromFont(face_);
    return ProgramIdentity() + '\n' + qVersion() + '\n' + face.familyName().toUtf8() + ' ' +
           face.styleName().toUtf8() + ' ' + face.fontTable("head").toHex() + '\n' +
           QByteArray::number(window_.width()) + 'x' + QByteArray::number(window_.height());
}

QRegion StaticLayer::Area() const {
    QRegion area;
    for (const QWidget* widget : widgets_) {
        if (!widget->isHidden()) area += widget->geometry();
    }
    return area & window_.rect();
}

bool StaticLayer::PaintedOverByOthers() const {
    const std::set<const QObject*> added(widgets_.begin(), widgets_.end());
    QRegion others;
    for (const QObject* child : window_.children()) {
        const auto* widget = qobject_cast<const QWidget*>(child);
        if (widget == nullptr || widget->isHidden()) continue;
        if (!added.contains(widget)) {
            others += widget->geometry();
        } else if (others.intersects(widget->geometry())) {
            return true;
        }
    }
    return false;
}

// The window's background with the added widgets drawn on it in stacking order.
QImage StaticLayer::Composed() const {
    QImage image(window_.size(), QImage::Format_RGB32);
    image.fill(window_.palette().color(window_.backgroundRole()));
    QPainter painter(&image);
    for (QWidget* widget : widgets_) {
        if (!widget->isHidden()) {
            widget->render(&painter, widget->pos(), QRegion(), QWidget::DrawChildren);
        }
    }
    return image;
}

std::vector<StaticLayer::Part> StaticLayer::Read(QFile& file) const {
    const uchar* data = file.map(0, file.size());
    if (data == nullptr) return {};
    FieldReader reader(data, file.size());
    const uchar* tag = reader.Take(sizeof kTag);
    const int32_t keySize = reader.Number();
    const uchar* key = reader.Take(Padded(keySize));
    const QByteArray expected = Key();
    if (!reader.Ok() || std::memcmp(tag, kTag, sizeof kTag) != 0 ||
        QByteArray::fromRawData(reinterpret_cast<const char*>(key), keySize) != expected) {
        return {};
    }
    const QRegion area = Area();
    if (reader.Number() != area.rectCount()) return {};
    std::vector<Part> parts;
    for (const QRect& rect : area) {
        const int32_t x = reader.Number();
        const int32_t y = reader.Number();
        const int32_t width = reader.Number();
        const int32_t height = reader.Number();
        if (QRect(x, y, width, height) != rect) return {};
        parts.push_back({rect, {}});
    }
    for (Part& part : parts) {
        const qsizetype rowBytes = part.rect.width() * kPixelBytes;
        const uchar* pixels = reader.Take(rowBytes * part.rect.height());
        if (pixels == nullptr) return {};
        part.pixels =
            QImage(pixels, part.rect.width(), part.rect.height(), rowBytes, QImage::Format_RGB32);
    }
    return parts;
}

bool StaticLayer::SameParts(const std::vector<Part>& a, const std::vector<Part>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const Part& x, const Part& y) {
        return x.rect == y.rect && x.pixels == y.pixels;
    });
}

// A cache: a file that cannot be written leaves the next start to paint everything itself.
void StaticLayer::Write(const QString& file, const std::vector<Part>& parts) const {
    const QByteArray key = Key();
    QByteArray header(kTag, sizeof kTag);
    AppendNumber(header, static_cast<int32_t>(key.size()));
    header += key;
    header.append(Padded(key.size()) - key.size(), '\0');
    AppendNumber(header, static_cast<int32_t>(parts.size()));
    for (const Part& part : parts) {
        for (const int value :
             {part.rect.x(), part.rect.y(), part.rect.width(), part.rect.height()}) {
            AppendNumber(header, value);
        }
    }
    QDir().mkpath(QFileInfo(file).path());
    QSaveFile out(file);
    if (!out.open(QIODevice::WriteOnly)) return;
    out.write(header);
    for (const Part& part : parts) {
        for (int y = 0; y < part.pixels.height(); ++y) {
            out.write(reinterpret_cast<const char*>(part.pixels.constScanLine(y)),
                      part.rect.width() * kPixelBytes);
        }
    }
    out.commit();
}

void StaticLayer::Cover() {
    for (QWidget* widget : widgets_) widget->installEventFilter(this);
}

void StaticLayer::Uncover() {
    for (QWidget* widget : widgets_) widget->removeEventFilter(this);
}

// The widget's place in the file's pixels: what lies beneath it, itself and the added widgets
// above it, as the window shows them.
void StaticLayer::PaintCopy(QWidget& widget) const {
    QPainter painter(&widget);
    const QRect place = widget.geometry();
    for (const Part& part : parts_) {
        const QRect shared = part.rect & place;
        if (shared.isEmpty()) continue;
        painter.drawImage(shared.topLeft() - place.topLeft(), part.pixels,
                          shared.translated(-part.rect.topLeft()));
    }
}

}  // namespace tavrix
