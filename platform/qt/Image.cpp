// Pictures: a PNG, scaled down proportionally to the frame.
#include "platform/qt/Widget.h"

#include <QBuffer>
#include <QImageReader>
#include <QLabel>
#include <QPixmap>

namespace ui {

Image::Image(Control& parent, std::string name, Rect bounds)
    : Control(std::move(name), Place(new QLabel(ParentWidget(parent)), bounds))
{
    As<QLabel>(*this)->setAlignment(Qt::AlignCenter);
}
void Image::SetPicture(const unsigned char* data, std::size_t size)
{
    // Qt's own PNG reader, named: left to guess the format, Qt would first load and ask every image plugin
    // installed, at start-up.
    QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    QBuffer buffer(&bytes);
    QImageReader reader(&buffer, "png");
    reader.setAutoDetectImageFormat(false);
    QPixmap pixmap = QPixmap::fromImage(reader.read());
    auto* label = As<QLabel>(*this);
    if (pixmap.width() > label->width() || pixmap.height() > label->height())
        pixmap = pixmap.scaled(label->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation);
    label->setPixmap(pixmap);
}
bool Image::HasPicture() const { return !As<QLabel>(*this)->pixmap().isNull(); }

} // namespace ui
